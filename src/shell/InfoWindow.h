#pragma once

#include <QRect>
#include <QWidget>

class QLabel;
class QPushButton;

// The look the about and help windows share: navy, fixed-size, placed at
// their designed spot, with yellow bold labels that wrap at word
// boundaries and one "EXIT" button. Closing by EXIT, by Escape or by the
// title bar discards the window, so the next showing creates a fresh one.
class InfoWindow : public QWidget
{
    Q_OBJECT
protected:
    // Places come from twips::rect(): the window's place and size on the
    // screen. The client area is made large enough for every control with a
    // margin.
    InfoWindow(QWidget* owner, const char* name, const QString& caption, const QString& iconPath,
               const QRect& placement);

    QLabel* addLabel(const char* name, const QString& text, const QRect& geometry,
                     Qt::Alignment alignment);
    QPushButton* addExitButton(const QRect& geometry);

private:
    void growToFit(const QRect& geometry);
};
