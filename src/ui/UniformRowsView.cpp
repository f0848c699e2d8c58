#include "ui/UniformRowsView.h"

#include <QAccessible>
#include <QHoverEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <climits>

namespace {

// Row places are computed in 64 bits and then clamped, so that a very long
// list of tall rows cannot wrap an int.
int clampToInt(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

// The first row of a selection, for telling a screen reader which row was
// selected or unselected; Qt's list view tells the first one too.
int firstRow(const QItemSelection& selection, const QModelIndex& root)
{
    for (const QItemSelectionRange& range : selection) {
        if (range.isValid() && range.parent() == root)
            return range.top();
    }
    return -1;
}

} // namespace

UniformRowsView::UniformRowsView(QWidget* parent) : QListView(parent)
{
    setUniformItemSizes(true);
}

void UniformRowsView::setModel(QAbstractItemModel* model)
{
    QListView::setModel(model);
    forgetRowSize(); // the new rows are measured when first asked about
}

int UniformRowsView::rows() const
{
    const QAbstractItemModel* shown = model();
    return shown ? shown->rowCount(rootIndex()) : 0;
}

QModelIndex UniformRowsView::rowIndex(int row) const
{
    return model()->index(row, modelColumn(), rootIndex());
}

bool UniformRowsView::isShownRow(const QModelIndex& index) const
{
    return index.isValid() && index.model() == model() && index.parent() == rootIndex() &&
           index.column() == modelColumn() && index.row() < rows();
}

bool UniformRowsView::isEnabledRow(int row) const
{
    return model()->flags(rowIndex(row)).testFlag(Qt::ItemIsEnabled);
}

void UniformRowsView::measureRows() const
{
    if (rows() == 0)
        return; // measured when the first row comes
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex first = rowIndex(0);
    const QAbstractItemDelegate* delegate = itemDelegateForIndex(first);
    const QSize size = delegate ? delegate->sizeHint(option, first) : QSize();
    m_rowHeight = std::max(0, size.height());
    m_rowWidth = std::max(0, size.width());
}

void UniformRowsView::forgetRowSize()
{
    m_rowHeight = -1;
    m_rowWidth = 0;
}

int UniformRowsView::rowHeight() const
{
    if (m_rowHeight < 0)
        measureRows();
    return std::max(0, m_rowHeight);
}

int UniformRowsView::rowWidth() const
{
    rowHeight();
    return m_rowWidth;
}

int UniformRowsView::contentsWidth() const
{
    return std::max(rowWidth(), viewport()->width());
}

int UniformRowsView::rowAtContents(const QPoint& point) const
{
    const int height = rowHeight();
    if (height <= 0 || point.y() < 0 || point.x() < 0 || point.x() >= contentsWidth())
        return -1;
    const int row = point.y() / height;
    return row < rows() ? row : -1;
}

int UniformRowsView::rowsPerPage() const
{
    return std::max(1, viewport()->height() / std::max(1, rowHeight()));
}

void UniformRowsView::doItemsLayout()
{
    // Nothing to lay out row by row: measure the rows again (the font, the
    // style or the delegate may have changed), then set the scroll bars and
    // repaint, which is all QAbstractItemView's own layout does.
    forgetRowSize();
    QAbstractItemView::doItemsLayout();
}

void UniformRowsView::updateGeometries()
{
    QScrollBar* across = horizontalScrollBar();
    QScrollBar* down = verticalScrollBar();
    const int count = rows();
    const int height = rowHeight();
    if (geometry().isEmpty() || count <= 0 || height <= 0) {
        across->setRange(0, 0);
        down->setRange(0, 0);
    } else {
        const QSize room = viewport()->size();
        const qint64 contentsHeight = qint64(count) * height;
        // With both bars shown as needed, a bar that appears only because
        // the other takes room would make the other appear in turn: each
        // is given a range only if the contents need it.
        const bool bothAsNeeded = verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
                                  horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
        const QSize box = contentsRect().size();
        const bool downWanted = contentsHeight > box.height();
        const bool acrossWanted = rowWidth() > box.width() - (downWanted ? down->width() : 0) &&
                                  horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        across->setSingleStep(rowWidth());
        across->setPageStep(room.width());
        across->setRange(0, bothAsNeeded && !acrossWanted ? 0 : rowWidth() - room.width());

        if (verticalScrollMode() == ScrollPerItem) {
            // The bar counts rows: its value is the first row shown.
            const int page = contentsHeight > room.height() ? room.height() / height : count;
            down->setSingleStep(1);
            down->setPageStep(page);
            down->setRange(0, count - page);
        } else {
            const bool acrossShown = rowWidth() > box.width();
            const bool wanted =
                contentsHeight > box.height() - (acrossShown ? across->height() : 0);
            down->setSingleStep(height);
            down->setPageStep(room.height());
            down->setRange(0, bothAsNeeded && !wanted ? 0
                                                      : clampToInt(contentsHeight - room.height()));
        }
    }
    QAbstractItemView::updateGeometries();
}

int UniformRowsView::horizontalOffset() const
{
    const QScrollBar* across = horizontalScrollBar();
    return isRightToLeft() ? across->maximum() - across->value() : across->value();
}

int UniformRowsView::verticalOffset() const
{
    const int value = verticalScrollBar()->value();
    if (verticalScrollMode() == ScrollPerItem)
        return clampToInt(qint64(value) * rowHeight());
    return value;
}

void UniformRowsView::mousePressEvent(QMouseEvent* event)
{
    m_scrolledSincePress = false;
    QListView::mousePressEvent(event);
}

void UniformRowsView::timerEvent(QTimerEvent* event)
{
    m_inTimer = true;
    QListView::timerEvent(event);
    m_inTimer = false;
}

void UniformRowsView::scrollContentsBy(int dx, int dy)
{
    m_scrolledSincePress = true;
    // The bars move in pixels across and, scrolling per item, in rows down.
    if (verticalScrollMode() == ScrollPerItem)
        dy = clampToInt(qint64(dy) * rowHeight());
    if (isRightToLeft())
        dx = -dx;
    scrollDirtyRegion(dx, dy);
    viewport()->scroll(dx, dy);
}

void UniformRowsView::resizeEvent(QResizeEvent* event)
{
    // QListView's may post a new layout; here a resize needs only new bars.
    QAbstractItemView::resizeEvent(event);
}

QRect UniformRowsView::visualRect(const QModelIndex& index) const
{
    if (!isShownRow(index))
        return {};
    const int height = rowHeight();
    const int top = clampToInt(qint64(index.row()) * height - verticalOffset());
    return QRect(-horizontalOffset(), top, contentsWidth(), height);
}

QModelIndex UniformRowsView::indexAt(const QPoint& point) const
{
    const int row = rowAtContents(point + QPoint(horizontalOffset(), verticalOffset()));
    return row < 0 ? QModelIndex() : rowIndex(row);
}

bool UniformRowsView::isIndexHidden(const QModelIndex&) const
{
    return false;
}

void UniformRowsView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!isShownRow(index) || (m_inTimer && m_scrolledSincePress))
        return;
    const QRect rect = visualRect(index);
    if (!rect.isValid())
        return;
    const QRect area = viewport()->rect();
    if (hint == EnsureVisible) {
        if (area.contains(rect)) {
            viewport()->update(rect);
            return;
        }
        if (rect.top() < area.top())
            hint = PositionAtTop;
        else if (rect.bottom() > area.bottom())
            hint = PositionAtBottom;
    }
    QScrollBar* down = verticalScrollBar();
    int value = down->value();
    if (verticalScrollMode() == ScrollPerItem) {
        const int row = index.row();
        const int fit = std::min(row + 1, rowsPerPage());
        switch (hint) {
        case PositionAtTop:
            value = row;
            break;
        case PositionAtBottom:
            value = row - fit + 1;
            break;
        case PositionAtCenter:
            value = row - fit / 2;
            break;
        case EnsureVisible:
            break; // taller than the view and already crossing it
        }
    } else {
        switch (hint) {
        case PositionAtTop:
            value += rect.top();
            break;
        case PositionAtBottom:
            value += std::min(rect.top(), rect.bottom() - area.height() + 1);
            break;
        case PositionAtCenter:
            value += rect.top() - (area.height() - rect.height()) / 2;
            break;
        case EnsureVisible:
            break;
        }
    }
    down->setValue(value);
}

QModelIndex UniformRowsView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int count = rows();
    if (count <= 0)
        return {};
    // The nearest enabled row from a row on, going by step.
    const auto enabledFrom = [this, count](int row, int step) {
        for (; row >= 0 && row < count; row += step) {
            if (isEnabledRow(row))
                return row;
        }
        return -1;
    };
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        const int first = enabledFrom(0, 1);
        return first < 0 ? QModelIndex() : rowIndex(first);
    }
    const int row = current.row();
    // A page moves by the rows the view shows whole, less one, so that the
    // row that was at one edge stays in view at the other.
    const int page = std::max(0, viewport()->height() / std::max(1, rowHeight()) - 1);
    switch (action) {
    case MoveUp:
    case MovePrevious: {
        const int above = enabledFrom(row - 1, -1);
        return above < 0 ? current : rowIndex(above);
    }
    case MoveDown:
    case MoveNext: {
        const int below = enabledFrom(row + 1, 1);
        return below < 0 ? current : rowIndex(below);
    }
    case MovePageUp:
        return rowIndex(std::max(0, row - page));
    case MovePageDown:
        return rowIndex(std::min(count - 1, row + page));
    case MoveHome:
        return rowIndex(0);
    case MoveEnd:
        return rowIndex(count - 1);
    case MoveLeft:
    case MoveRight:
        break; // one column: nothing beside
    }
    return current;
}

void UniformRowsView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    QItemSelectionModel* selections = selectionModel();
    if (!selections || !model())
        return;
    const QPoint offset(horizontalOffset(), verticalOffset());
    QItemSelection selection;
    const auto selectRows = [this, &selection](int first, int last) {
        selection.select(rowIndex(std::min(first, last)), rowIndex(std::max(first, last)));
    };
    if (rect.width() == 1 && rect.height() == 1) {
        // A click: the row under it.
        const int row = rowAtContents(rect.topLeft() + offset);
        if (row >= 0 && isEnabledRow(row))
            selectRows(row, row);
    } else if (state() == DragSelectingState) {
        // A drag with the button held: every row the dragged rectangle crosses.
        const QRect band = rect.normalized().translated(offset);
        const int height = rowHeight();
        if (height > 0 && band.right() >= 0 && band.left() < contentsWidth() &&
            band.bottom() >= 0) {
            const int first = std::max(0, band.top()) / height;
            const int last = std::min(rows() - 1, band.bottom() / height);
            if (first <= last)
                selectRows(first, last);
        }
    } else {
        // Shift with a click or a key: from the row at the rectangle's one
        // corner to the row at the other, whichever is above.
        const int from = rowAtContents(rect.topLeft() + offset);
        const int to = rowAtContents(rect.bottomRight() + offset);
        if (from >= 0 && to >= 0 && isEnabledRow(from) && isEnabledRow(to))
            selectRows(from, to);
    }
    selections->select(selection, command);
}

QRegion UniformRowsView::visualRegionForSelection(const QItemSelection& selection) const
{
    QRegion region;
    const QRect area = viewport()->rect();
    const int height = rowHeight();
    const qint64 offset = verticalOffset();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid() || range.parent() != rootIndex() || range.left() > modelColumn() ||
            range.right() < modelColumn())
            continue;
        const qint64 top = qint64(range.top()) * height - offset;
        const qint64 bottom = qint64(range.bottom() + 1) * height - offset;
        if (bottom <= area.top() || top > area.bottom())
            continue; // out of sight
        const int shownTop = clampToInt(std::max<qint64>(top, area.top()));
        const int shownBottom = clampToInt(std::min<qint64>(bottom, area.bottom() + 1));
        region += QRect(-horizontalOffset(), shownTop, contentsWidth(), shownBottom - shownTop);
    }
    return region;
}

void UniformRowsView::paintEvent(QPaintEvent* event)
{
    const int height = rowHeight();
    if (!itemDelegate() || height <= 0 || rows() == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());

    // Only the rows the repainted area crosses.
    const QRect area = event->rect();
    const qint64 offset = verticalOffset();
    const int first = clampToInt(std::max<qint64>(0, (area.top() + offset) / height));
    const int last = clampToInt(std::min<qint64>(rows() - 1, (area.bottom() + offset) / height));

    // The same options, row by row, as Qt's list view paints with.
    const QModelIndex current = currentIndex();
    const QItemSelectionModel* selections = selectionModel();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const bool alternate = alternatingRowColors();
    const bool editing = state() == EditingState;
    const QStyle::State viewState = option.state;
    const bool enabled = viewState.testFlag(QStyle::State_Enabled);
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = rowIndex(row);
        option.rect = visualRect(index);
        option.state = viewState;
        if (selections && selections->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (enabled) {
            const bool rowEnabled = model()->flags(index).testFlag(Qt::ItemIsEnabled);
            option.state.setFlag(QStyle::State_Enabled, rowEnabled);
            option.palette.setCurrentColorGroup(rowEnabled ? QPalette::Normal : QPalette::Disabled);
        }
        if (focus && index == current) {
            option.state |= QStyle::State_HasFocus;
            if (editing)
                option.state |= QStyle::State_Editing;
        }
        option.state.setFlag(QStyle::State_MouseOver, m_hover == index);
        if (alternate) {
            // The row's background; the delegate draws the selection over it.
            option.features.setFlag(QStyleOptionViewItem::Alternate, (row & 1) != 0);
            QStyleOptionViewItem background(option);
            background.state &= ~QStyle::State_Selected;
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &background, &painter, this);
        }
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

bool UniformRowsView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        m_hover = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        m_hover = QPersistentModelIndex();
        break;
    default:
        break;
    }
    return QListView::viewportEvent(event);
}

void UniformRowsView::changeEvent(QEvent* event)
{
    // A new font or style changes the rows' height; the layout that Qt
    // posts for it measures them again, and so does anything asked before.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        forgetRowSize();
    QListView::changeEvent(event);
}

void UniformRowsView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    if (parent != rootIndex())
        return;
    if (start == 0)
        forgetRowSize(); // the first row gives the height
    updateGeometries();
    // The rows from the first inserted one on have changed; repaint them
    // only if they show.
    const qint64 top = qint64(start) * rowHeight() - verticalOffset();
    const QRect area = viewport()->rect();
    if (top <= area.bottom())
        viewport()->update(area.adjusted(0, clampToInt(std::max<qint64>(top, 0)), 0, 0));
}

void UniformRowsView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // QListView numbers the row for screen readers from its own layout,
    // which this view does not keep; here a row's number is its place.
    if (QAccessible::isActive() && isShownRow(current) && hasFocus()) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(current.row());
        QAccessible::updateAccessibility(&focus);
    }
    QAbstractItemView::currentChanged(current, previous);
}

void UniformRowsView::selectionChanged(const QItemSelection& selected,
                                       const QItemSelection& deselected)
{
    if (QAccessible::isActive()) {
        const int added = firstRow(selected, rootIndex());
        if (added >= 0) {
            QAccessibleEvent event(this, QAccessible::SelectionAdd);
            event.setChild(added);
            QAccessible::updateAccessibility(&event);
        }
        const int removed = firstRow(deselected, rootIndex());
        if (removed >= 0) {
            QAccessibleEvent event(this, QAccessible::SelectionRemove);
            event.setChild(removed);
            QAccessible::updateAccessibility(&event);
        }
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}

QSize UniformRowsView::viewportSizeHint() const
{
    return QSize(rowWidth(), clampToInt(qint64(rows()) * rowHeight()));
}
