// The yardstick for start-up, memory and idle figures: a Qt Widgets program
// that shows one empty window and does nothing else.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal window"));
    window.show();
    return app.exec();
}
