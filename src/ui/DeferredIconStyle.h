#pragma once

#include <QProxyStyle>

// The application's style, with the menu bar's extension-button icons made
// on first use (see DeferredIconEngine.h): every menu bar asks for one when
// it is made, and the program's menus fit, so the button is seldom shown.
// Everything else, and the icons themselves once drawn, come from the style
// it wraps.
class DeferredIconStyle : public QProxyStyle
{
public:
    explicit DeferredIconStyle(const QString& baseStyleName);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
