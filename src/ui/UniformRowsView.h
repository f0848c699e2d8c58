#pragma once

#include <QListView>
#include <QPersistentModelIndex>

// A list of rows that all have the same height, laid out by arithmetic: a
// row's place is its number times the row height, so the view keeps nothing
// per row however many rows the model announces (QListView's list layout
// keeps arrays of row positions as long as the list). Rows inserted at once
// cost one update of the scroll bars, and a repaint only where they show.
//
// It is a QListView, so the accessibility layer and every caller treat it as
// one; each part of QListView that reads QListView's own layout is replaced
// here. The view shows one column of rows from top to bottom, each as high
// as the delegate's size hint for the first row and at least as wide as the
// viewport: hidden rows, wrapping, icon mode, grid sizes, spacing and the
// visible rubber band are not offered.
class UniformRowsView : public QListView
{
    Q_OBJECT
public:
    explicit UniformRowsView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;

protected:
    void updateGeometries() override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    QSize viewportSizeHint() const override;

private:
    int rows() const;
    QModelIndex rowIndex(int row) const;
    bool isShownRow(const QModelIndex& index) const;
    bool isEnabledRow(int row) const;
    // The height and width of every row, measured on the first row when
    // first needed after a change of font, style, delegate or model.
    int rowHeight() const;
    int rowWidth() const;
    void measureRows() const;
    void forgetRowSize();
    int contentsWidth() const;
    // The row under a point in contents coordinates, or -1.
    int rowAtContents(const QPoint& point) const;
    // The rows that fully fit in the viewport, at least one.
    int rowsPerPage() const;

    mutable int m_rowHeight = -1; // -1 until measured
    mutable int m_rowWidth = 0;
    QPersistentModelIndex m_hover; // the row under the mouse, for the hover look
    // A click on a half-shown row scrolls it into view from a timer, after
    // the time a double click may take; QListView cancels that when the
    // view scrolls first, by a timer a subclass cannot reach. Instead, a
    // scroll asked for from a timer is dropped after such a scroll.
    bool m_scrolledSincePress = false;
    bool m_inTimer = false;
};
