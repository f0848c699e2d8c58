#include "ui/Controls.h"

#include "ui/Look.h"

#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QShortcut>

namespace layout {

QLabel* label(QWidget* surface, const char* name, const QString& text, const QRect& geometry)
{
    auto* control = place<QLabel>(surface, name, geometry);
    control->setText(text);
    look::setColors(control, look::Yellow, look::Navy);
    control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return control;
}

QPushButton* button(QWidget* surface, const char* name, const QString& caption,
                    const QRect& geometry)
{
    auto* control = place<QPushButton>(surface, name, geometry);
    control->setText(caption);
    return control;
}

void makeReadOnlyList(QListView* view, const QString& accessibleName)
{
    view->setAccessibleName(accessibleName);
    view->setUniformItemSizes(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
}

void onEscape(QWidget* window, std::function<void()> handler)
{
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, window, std::move(handler));
}

} // namespace layout
