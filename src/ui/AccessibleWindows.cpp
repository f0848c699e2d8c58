#include "ui/AccessibleWindows.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

QAccessibleInterface* windowInterface(const QString& className, QObject* object)
{
    // Asked for each class up the object's hierarchy: answering only at the
    // plain QWidget level leaves main windows, dialogs and every control to
    // Qt's own interfaces.
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && widget->isWindow() && className == QLatin1String("QWidget"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibleWindows()
{
    QAccessible::installFactory(windowInterface);
}
