// The yardsticks for start-up, memory and idle figures: a Qt Widgets program
// that shows one empty window and does nothing else, or, with --label, a
// window holding one label (text set up, one font loaded, as any window with
// words in it must).

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal window"));
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("12:00:00"), &window));
    }
    window.show();
    return app.exec();
}
