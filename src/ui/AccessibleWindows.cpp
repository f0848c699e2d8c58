#include "ui/AccessibleWindows.h"

#include "ui/ReadingOrder.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QLabel>
#include <QWidget>
#include <climits>

namespace {

// Set on a window that reads in tab order: its first control.
constexpr char TabOrderProperty[] = "quillbayFirstInTabOrder";

QWidget* firstInTabOrder(QWidget* window)
{
    return qobject_cast<QWidget*>(window->property(TabOrderProperty).value<QObject*>());
}

// A control's place in the window's tab order: that of the first control in
// the order that is it or lies inside it; a label takes its buddy's. -1 for
// a control that takes no part.
int tabRank(QWidget* control, const QWidgetList& chain)
{
    if (auto* label = qobject_cast<QLabel*>(control); label && label->buddy())
        control = label->buddy();
    for (int i = 0; i < chain.size(); ++i) {
        if (chain[i] == control || control->isAncestorOf(chain[i]))
            return i;
    }
    return -1;
}

// The ranks of a panel's controls; one outside the tab order goes with the
// next control that has a place ("Files Found:", its count, then the list).
std::vector<int> tabRanks(const QWidgetList& controls, QWidget* first)
{
    QWidgetList chain{first};
    for (QWidget* w = first->nextInFocusChain(); w && w != first; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->window() == first->window())
            chain.append(w);
    }
    std::vector<int> ranks;
    for (QWidget* control : controls)
        ranks.push_back(tabRank(control, chain));
    int next = INT_MAX;
    for (auto rank = ranks.rbegin(); rank != ranks.rend(); ++rank)
        next = *rank < 0 ? (*rank = next) : *rank;
    return ranks;
}

// A window or panel whose children are told in reading (or tab) order
// rather than in the order Qt keeps them.
class OrderedContainer : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override { return static_cast<int>(ordered().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QWidgetList children = ordered();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children[index]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        return static_cast<int>(ordered().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    QWidgetList ordered() const
    {
        // The controls Qt would tell, in its order, with its choice of which.
        QWidgetList controls;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            if (QAccessibleInterface* control = QAccessibleWidget::child(i)) {
                if (auto* w = qobject_cast<QWidget*>(control->object()))
                    controls.append(w);
            }
        }
        std::vector<std::size_t> order;
        if (QWidget* first = firstInTabOrder(widget()->window())) {
            order = tabOrder(tabRanks(controls, first));
        } else {
            std::vector<QRect> places;
            for (QWidget* control : controls)
                places.push_back(control->geometry());
            order = readingOrder(places);
        }
        QWidgetList result;
        for (std::size_t i : order)
            result.append(controls[static_cast<qsizetype>(i)]);
        return result;
    }
};

QAccessibleInterface* orderedInterface(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // Asked for each class up the object's hierarchy, most derived first,
    // and Qt's own interfaces are asked first at each. Dialogs are taken at
    // their own class, before Qt's plain dialog interface, other windows and
    // plain panels at the plain QWidget level: main windows and every control
    // stay Qt's.
    if (qobject_cast<QDialog*>(widget) &&
        className == QLatin1String(widget->metaObject()->className()))
        return new OrderedContainer(widget, QAccessible::Dialog);
    if (className != QLatin1String("QWidget"))
        return nullptr;
    return new OrderedContainer(widget,
                                widget->isWindow() ? QAccessible::Window : QAccessible::Client);
}

} // namespace

void installAccessibleWindows()
{
    QAccessible::installFactory(orderedInterface);
}

void readInTabOrder(QWidget* window, QWidget* first)
{
    window->setProperty(TabOrderProperty, QVariant::fromValue<QObject*>(first));
}
