#pragma once

#include <QLatin1String>
#include <QRect>
#include <QWidget>

namespace layout {

// Creates a control on a surface under its design name, at its design place.
template <typename Control>
Control* place(QWidget* surface, const char* name, const QRect& geometry)
{
    auto* control = new Control(surface);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

} // namespace layout
