#include "ui/UniformRowsView.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <malloc.h>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's runtime, which replaces malloc and so mallinfo2's figures.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Rows made up from their numbers: the model holds nothing per row, so a
// million of them cost only what the view adds.
class NumberedRows : public QAbstractListModel
{
public:
    explicit NumberedRows(int rows = 0) : m_rows(rows) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole)
            return QStringLiteral("row %1").arg(index.row());
        return {};
    }

    void grow(int more)
    {
        beginInsertRows(QModelIndex(), m_rows, m_rows + more - 1);
        m_rows += more;
        endInsertRows();
    }

    void shrink(int fewer)
    {
        beginRemoveRows(QModelIndex(), m_rows - fewer, m_rows - 1);
        m_rows -= fewer;
        endRemoveRows();
    }

private:
    int m_rows;
};

// The heap in use, from the sanitizer's allocator when it replaces malloc.
std::size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// Five whole rows and half of a sixth show; the bars never change the
// viewport's size, so both views below lay out on the same room.
void shape(QListView& view, QAbstractItemModel& model, QAbstractItemView::ScrollMode mode)
{
    view.setFrameShape(QFrame::NoFrame);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setUniformItemSizes(true);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.setVerticalScrollMode(mode);
    view.setModel(&model);
    const int height = view.sizeHintForRow(0);
    view.resize(200, height * 11 / 2);
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
}

// A UniformRowsView and the QListView it stands in for, on the same rows.
class UniformRowsViewTest : public ::testing::TestWithParam<QAbstractItemView::ScrollMode>
{
protected:
    explicit UniformRowsViewTest(int rows = 50) : model(rows)
    {
        shape(view, model, GetParam());
        shape(twin, model, GetParam());
        rowHeight = view.sizeHintForRow(0);
    }

    QModelIndex row(int r) const { return model.index(r, 0); }

    // Both views scrolled so that a row is the first one shown.
    void scrollBoth(int firstRow)
    {
        for (QListView* each : {static_cast<QListView*>(&view), &twin})
            each->scrollTo(row(firstRow), QAbstractItemView::PositionAtTop);
    }

    NumberedRows model;
    UniformRowsView view;
    QListView twin;
    int rowHeight = 0;
};

TEST_P(UniformRowsViewTest, RowsAndRectanglesAreThoseOfTheListView)
{
    const int width = view.viewport()->width();
    ASSERT_GT(rowHeight, 0);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), twin.verticalScrollBar()->maximum());
    EXPECT_EQ(view.verticalScrollBar()->pageStep(), twin.verticalScrollBar()->pageStep());
    // At the top, scrolled to row 7, and near the bottom.
    for (const int first : {0, 7, 44}) {
        scrollBoth(first);
        EXPECT_EQ(view.verticalScrollBar()->value(), twin.verticalScrollBar()->value());
        for (const int r : {0, 1, first, first + 4, 49}) {
            EXPECT_EQ(view.visualRect(row(r)), QRect(0, (r - first) * rowHeight, width, rowHeight))
                << "row " << r << " with row " << first << " first";
            EXPECT_EQ(view.visualRect(row(r)), twin.visualRect(row(r))) << r;
        }
        const QPoint points[] = {{0, 0},         {width - 1, rowHeight - 1},
                                 {5, rowHeight}, {5, view.viewport()->height() - 1},
                                 {-1, 5},        {width, 5}};
        for (const QPoint& point : points) {
            EXPECT_EQ(view.indexAt(point), twin.indexAt(point)) << point.x() << "," << point.y();
            if (point.x() >= 0 && point.x() < width) {
                EXPECT_EQ(view.indexAt(point).row(), first + point.y() / rowHeight);
            }
        }
    }
    EXPECT_FALSE(view.visualRect(QModelIndex()).isValid());
}

TEST_P(UniformRowsViewTest, NoRowLiesBelowTheLastOne)
{
    NumberedRows three(3);
    view.setModel(&three);
    QApplication::processEvents();
    EXPECT_EQ(view.indexAt(QPoint(5, 3 * rowHeight - 1)).row(), 2);
    EXPECT_FALSE(view.indexAt(QPoint(5, 3 * rowHeight)).isValid());
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 0);
}

TEST_P(UniformRowsViewTest, RowsTakenAwayShortenTheScrollRange)
{
    scrollBoth(44);
    model.shrink(40);
    QApplication::processEvents();
    EXPECT_GT(view.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), twin.verticalScrollBar()->maximum());
    EXPECT_EQ(view.verticalScrollBar()->value(), twin.verticalScrollBar()->value());
    EXPECT_EQ(view.indexAt(QPoint(5, 0)), twin.indexAt(QPoint(5, 0)));
    EXPECT_EQ(view.visualRect(row(9)), twin.visualRect(row(9)));
}

TEST_P(UniformRowsViewTest, KeysMoveTheCurrentRowAsInTheListViewAndKeepItInView)
{
    struct Case
    {
        Qt::Key key;
        int from;
        int to;
    };
    // Five rows show whole: a page moves by four.
    const Case cases[] = {
        {Qt::Key_Up, 0, 0},         {Qt::Key_Up, 10, 9},      {Qt::Key_Down, 0, 1},
        {Qt::Key_Down, 49, 49},     {Qt::Key_Home, 20, 0},    {Qt::Key_End, 3, 49},
        {Qt::Key_PageDown, 0, 4},   {Qt::Key_PageDown, 4, 8}, {Qt::Key_PageDown, 46, 49},
        {Qt::Key_PageDown, 49, 49}, {Qt::Key_PageUp, 2, 0},   {Qt::Key_PageUp, 10, 6},
        {Qt::Key_PageUp, 0, 0},     {Qt::Key_Left, 5, 5},     {Qt::Key_Right, 5, 5},
    };
    for (const Case& c : cases) {
        for (QListView* each : {static_cast<QListView*>(&view), &twin}) {
            each->setCurrentIndex(row(c.from));
            QTest::keyClick(each, c.key);
        }
        EXPECT_EQ(view.currentIndex().row(), c.to) << "key " << c.key << " from " << c.from;
        EXPECT_EQ(twin.currentIndex().row(), c.to) << "key " << c.key << " from " << c.from;
        EXPECT_TRUE(view.viewport()->rect().contains(view.visualRect(view.currentIndex())))
            << "key " << c.key << " from " << c.from;
        EXPECT_EQ(view.verticalScrollBar()->value(), twin.verticalScrollBar()->value())
            << "key " << c.key << " from " << c.from;
    }
}

// A click on a half-shown row brings it into view only after the time a
// double click could take; scrolling away before then cancels that.
TEST_P(UniformRowsViewTest, ScrollingRightAfterAClickOnAHalfShownRowStaysWhereItWasScrolled)
{
    const QPoint halfShownRow(5, 5 * rowHeight + rowHeight / 4);
    for (QListView* each : {static_cast<QListView*>(&view), &twin}) {
        QTest::mouseClick(each->viewport(), Qt::LeftButton, {}, halfShownRow);
        each->verticalScrollBar()->setValue(each->verticalScrollBar()->maximum());
    }
    ASSERT_EQ(view.currentIndex().row(), 5);
    QTest::qWait(QApplication::doubleClickInterval() + 300);
    EXPECT_EQ(twin.verticalScrollBar()->value(), twin.verticalScrollBar()->maximum());
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
}

TEST_P(UniformRowsViewTest, ScrollingToARowScrollsAsTheListViewDoes)
{
    using Hint = QAbstractItemView::ScrollHint;
    for (const Hint hint :
         {QAbstractItemView::EnsureVisible, QAbstractItemView::PositionAtTop,
          QAbstractItemView::PositionAtBottom, QAbstractItemView::PositionAtCenter}) {
        for (const int start : {0, 30}) {
            for (const int target : {0, 2, 25, 49}) {
                scrollBoth(start);
                view.scrollTo(row(target), hint);
                twin.scrollTo(row(target), hint);
                EXPECT_EQ(view.verticalScrollBar()->value(), twin.verticalScrollBar()->value())
                    << "hint " << hint << " from " << start << " to " << target;
                EXPECT_TRUE(view.viewport()->rect().contains(view.visualRect(row(target))))
                    << "hint " << hint << " from " << start << " to " << target;
            }
        }
    }
}

TEST_P(UniformRowsViewTest, RectanglesSelectTheRowsTheyCross)
{
    const int x = 20;
    const auto y = [this](int r) { return r * rowHeight + rowHeight / 2; };
    const auto selected = [](const QListView& each) {
        std::vector<int> rows;
        for (const QModelIndex& index : each.selectionModel()->selectedRows())
            rows.push_back(index.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    struct Drag
    {
        int from;
        int to;
        std::vector<int> rows;
    };
    // Dragging down and dragging up; a move that lands below the last row
    // selects nothing beyond the row pressed, in Qt's list view too.
    NumberedRows four(4);
    for (QListView* each : {static_cast<QListView*>(&view), &twin})
        each->setModel(&four);
    for (const Drag& drag : {Drag{1, 3, {1, 2, 3}}, Drag{3, 1, {1, 2, 3}}, Drag{2, 5, {2}}}) {
        for (QListView* each : {static_cast<QListView*>(&view), &twin}) {
            each->clearSelection();
            QTest::mousePress(each->viewport(), Qt::LeftButton, {}, QPoint(x, y(drag.from)));
            QMouseEvent move(QEvent::MouseMove, QPointF(x, y(drag.to)),
                             each->viewport()->mapToGlobal(QPointF(x, y(drag.to))), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(each->viewport(), &move);
            QTest::mouseRelease(each->viewport(), Qt::LeftButton, {}, QPoint(x, y(drag.to)));
        }
        EXPECT_EQ(selected(view), drag.rows) << drag.from << " to " << drag.to;
        EXPECT_EQ(selected(twin), drag.rows) << drag.from << " to " << drag.to;
    }
    // A click, then Shift with a click above it: the rows between.
    for (QListView* each : {static_cast<QListView*>(&view), &twin}) {
        QTest::mouseClick(each->viewport(), Qt::LeftButton, {}, QPoint(x, y(3)));
        QTest::mouseClick(each->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(x, y(1)));
    }
    EXPECT_EQ(selected(view), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(selected(twin), (std::vector<int>{1, 2, 3}));
    // Shift with Down from there moves the range's free end as the list view does.
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&twin, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selected(view), selected(twin));
    // A click below the last row selects nothing and clears the selection.
    for (QListView* each : {static_cast<QListView*>(&view), &twin})
        QTest::mouseClick(each->viewport(), Qt::LeftButton, {}, QPoint(x, y(6)));
    EXPECT_TRUE(selected(view).empty());
    EXPECT_TRUE(selected(twin).empty());
}

TEST_P(UniformRowsViewTest, RowsAreDrawnAsTheListViewDrawsThem)
{
    // Selection, the current row with the focus, alternating colours, a
    // long text elided in the middle, across a scroll.
    view.setAlternatingRowColors(true);
    twin.setAlternatingRowColors(true);
    view.setTextElideMode(Qt::ElideMiddle);
    twin.setTextElideMode(Qt::ElideMiddle);
    twin.setSelectionModel(view.selectionModel());
    view.selectionModel()->select(QItemSelection(row(8), row(10)), QItemSelectionModel::Select);
    view.setCurrentIndex(row(9));
    scrollBoth(7);
    const auto picture = [](QListView& each) {
        each.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&each));
        each.setFocus();
        EXPECT_TRUE(each.hasFocus());
        QApplication::processEvents();
        return each.viewport()->grab().toImage();
    };
    const QImage ours = picture(view);
    const QImage theirs = picture(twin);
    EXPECT_EQ(ours.size(), theirs.size());
    EXPECT_TRUE(ours == theirs);
}

TEST_P(UniformRowsViewTest, ANewFontGivesTheRowsANewHeight)
{
    QFont large = view.font();
    large.setPixelSize(QFontInfo(view.font()).pixelSize() * 2);
    view.setFont(large);
    QApplication::processEvents();
    const int taller = view.sizeHintForRow(0);
    ASSERT_GT(taller, rowHeight);
    EXPECT_EQ(view.visualRect(row(1)), QRect(0, taller, view.viewport()->width(), taller));
}

INSTANTIATE_TEST_SUITE_P(ByItemAndByPixel, UniformRowsViewTest,
                         ::testing::Values(QAbstractItemView::ScrollPerItem,
                                           QAbstractItemView::ScrollPerPixel));

// Rows inserted at once cost the view nothing per row: QListView's layout
// would keep at least an int per row, four megabytes for a million.
TEST(UniformRowsViewMemoryTest, AMillionRowsInsertedAtOnceCostTheViewNoHeap)
{
    constexpr int Million = 1'000'000;
    constexpr std::size_t Bound = 256 * 1024;
    const auto growth = [](QListView& view) {
        NumberedRows model(1);
        shape(view, model, QAbstractItemView::ScrollPerItem);
        QApplication::processEvents();
        const std::size_t before = heapInUse();
        model.grow(Million);
        QApplication::processEvents();
        view.repaint();
        EXPECT_EQ(view.indexAt(QPoint(1, 1)).row(), 0);
        const std::size_t after = heapInUse();
        view.setModel(nullptr);
        return after > before ? after - before : 0;
    };
    UniformRowsView view;
    EXPECT_LT(growth(view), Bound);
    // The measure is real: the list view it replaces goes past the bound.
    QListView twin;
    EXPECT_GT(growth(twin), Bound);
}

} // namespace
