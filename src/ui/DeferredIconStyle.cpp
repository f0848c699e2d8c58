#include "ui/DeferredIconStyle.h"

#include "ui/DeferredIconEngine.h"

#include <QPointer>
#include <QWidget>

DeferredIconStyle::DeferredIconStyle(const QString& baseStyleName) : QProxyStyle(baseStyleName) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                      const QWidget* widget) const
{
    if (standardIcon != SP_ToolBarHorizontalExtensionButton &&
        standardIcon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // The option does not outlive this call, and the extension icons do not
    // depend on it; the widget may go before the icon is made.
    QPointer<const QStyle> base(baseStyle());
    QPointer<const QWidget> owner(widget);
    return QIcon(new DeferredIconEngine([base, owner, standardIcon] {
        return base ? base->standardIcon(standardIcon, nullptr, owner.data()) : QIcon();
    }));
}
