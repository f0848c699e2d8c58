#pragma once

#include <QLatin1String>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QListView;
class QPushButton;

// The helpers every window's layout is made of. Places are in pixels, from
// twips::rect(); colours and fonts are set by the layout after them.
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

// A label in the designed yellow on navy, its text at the top left.
QLabel* label(QWidget* surface, const char* name, const QString& text, const QRect& geometry);

QPushButton* button(QWidget* surface, const char* name, const QString& caption,
                    const QRect& geometry);

// Makes a list view read-only, of single rows all alike, one selected at a time.
void makeReadOnlyList(QListView* view, const QString& accessibleName);

// A read-only list of single rows, one selected at a time, on a QListView
// or on a view derived from it.
template <typename View = QListView>
View* list(QWidget* surface, const char* name, const QRect& geometry, const QString& accessibleName)
{
    View* view = place<View>(surface, name, geometry);
    makeReadOnlyList(view, accessibleName);
    return view;
}

// Escape, the one way every window handles it: a window-wide shortcut, so
// that it works from whichever control has the focus.
void onEscape(QWidget* window, std::function<void()> handler);

} // namespace layout
