#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QStringList>
#include <QWidget>

// Watches a window and every widget in it, and records by object name which
// of them were painted, and where, and which were asked to lay themselves
// out again (a LayoutRequest, as a changed size hint posts to the parent).
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QWidget* window)
    {
        window->installEventFilter(this);
        for (QWidget* widget : window->findChildren<QWidget*>())
            widget->installEventFilter(this);
    }

    // Lets every pending repaint and layout request run, then forgets what
    // was recorded so far.
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        painted.clear();
        regions.clear();
        laidOut.clear();
    }

    // Lets what the last step asked for run, and returns what was painted.
    QStringList paintedNow()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return painted;
    }

    QStringList painted;
    QHash<QString, QRegion> regions; // in each widget's own coordinates
    QStringList laidOut;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QString name = watched->objectName().isEmpty()
                                 ? QString::fromLatin1(watched->metaObject()->className())
                                 : watched->objectName();
        if (event->type() == QEvent::Paint) {
            if (!painted.contains(name))
                painted << name;
            regions[name] += static_cast<QPaintEvent*>(event)->region();
        }
        if (event->type() == QEvent::LayoutRequest && !laidOut.contains(name))
            laidOut << name;
        return false;
    }
};
