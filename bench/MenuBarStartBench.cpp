// The cost of a process's first menu bar, with the application's style as
// Qt chose it or wrapped in DeferredIconStyle, as the program starts. The
// cost is paid once per process (image-format plugins are loaded once), so
// each figure is one fresh child process; the two kinds alternate.
//
// Usage: menu_bar_start_bench [RUNS]   (QT_QPA_PLATFORM=offscreen is fine)

#include "ui/DeferredIconStyle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStyle>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// One child: the style set-up and the first menu bar, in microseconds.
int timeOneMenuBar(int argc, char** argv, bool deferred)
{
    QApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();
    if (deferred)
        QApplication::setStyle(new DeferredIconStyle(QApplication::style()->name()));
    QMainWindow window;
    window.menuBar()->addAction(QStringLiteral("&Help"));
    std::printf("%lld\n", static_cast<long long>(timer.nsecsElapsed() / 1000));
    return 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return timeOneMenuBar(argc, argv, argc > 2 && std::strcmp(argv[2], "deferred") == 0);

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    std::vector<double> plain, deferred;
    for (int run = 0; run < runs; ++run) {
        for (const char* kind : {"plain", "deferred"}) {
            QProcess child;
            child.start(QString::fromLocal8Bit(argv[0]),
                        {QStringLiteral("--child"), QString::fromLatin1(kind)});
            if (!child.waitForFinished(60000) || child.exitCode() != 0) {
                std::fprintf(stderr, "the %s child failed\n", kind);
                return 1;
            }
            const double ms = child.readAllStandardOutput().trimmed().toDouble() / 1000.0;
            (std::strcmp(kind, "plain") == 0 ? plain : deferred).push_back(ms);
        }
    }
    std::printf("first menu bar, median of %d processes each: style as chosen %.2f ms, "
                "deferred icons %.2f ms\n",
                runs, median(plain), median(deferred));
    return 0;
}
