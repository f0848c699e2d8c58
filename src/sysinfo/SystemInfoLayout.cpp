#include "sysinfo/SystemInfoLayout.h"

#include "ui/Controls.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QIcon>
#include <QPlainTextEdit>
#include <QPushButton>

using layout::button;
using layout::place;

SystemInfoControls layoutSystemInfo(QWidget* window)
{
    SystemInfoControls c;
    window->setObjectName(QStringLiteral("frmSystemInfo"));
    window->setWindowTitle(QStringLiteral("System Information"));
    window->setWindowIcon(QIcon(QStringLiteral(":/icons/computer.svg")));
    window->setFont(look::defaultFont());
    window->setFixedSize(twips::toPixels(9660), twips::toPixels(3915));
    window->move(twips::point(-15, 540));

    c.Text1 = place<QPlainTextEdit>(window, "Text1", twips::rect(0, 0, 9615, 3735));
    c.Text1->setFont(look::font(QStringLiteral("Courier New"), 9.75));
    look::setColors(c.Text1, look::Yellow, look::Navy);
    c.Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    c.Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The text is for reading and copying; it is never read back.
    c.Text1->setReadOnly(true);
    c.Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    c.Text1->setTabChangesFocus(true);
    c.Text1->setAccessibleName(QStringLiteral("System information"));

    // Made after the text box, so it lies on top where the two overlap.
    c.Command1 = button(window, "Command1", QStringLiteral("&EXIT SYSTEM INFORMATION"),
                        twips::rect(0, 3720, 9615, 195));
    c.Command1->setAutoDefault(false);

    QWidget::setTabOrder(c.Text1, c.Command1);
    c.Text1->setFocus();
    return c;
}
