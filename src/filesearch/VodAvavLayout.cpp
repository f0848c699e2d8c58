#include "filesearch/VodAvavLayout.h"

#include "ui/AccessibleWindows.h"
#include "ui/Controls.h"
#include "ui/Look.h"
#include "ui/Twips.h"
#include "ui/UniformRowsView.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

const QString SansSerif = QStringLiteral("MS Sans Serif");

// Indents each folder row by its level, so the chain from "/" reads as a
// path going down and the subfolders sit one step below the current folder.
class FolderRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented(option);
        indented.rect.adjust(indent(index), 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(index), 0);
    }

private:
    static int indent(const QModelIndex& index) { return 8 * index.data(FolderDepthRole).toInt(); }
};

// Asks for no width, so that every row is laid out as wide as the view:
// a long path is then elided in the middle instead of running past the
// view's edge behind a horizontal scroll bar.
class ViewWideRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(1, QStyledItemDelegate::sizeHint(option, index).height());
    }
};

} // namespace

using layout::button;
using layout::label;
using layout::list;
using layout::place;

VodAvavControls layoutVodAvav(QDialog* window)
{
    VodAvavControls c;
    window->setObjectName(QStringLiteral("VodAvav"));
    window->setWindowTitle(QStringLiteral("VodAvav"));
    window->setFixedSize(twips::toPixels(4935), twips::toPixels(6015));
    window->setFont(look::font(SansSerif, 8.25, true));
    look::setBackground(window, look::Navy);

    // Both panels share the top of the window, as wide as the window.
    const int width = window->width();
    c.Picture1 = place<QWidget>(window, "Picture1", QRect(0, 0, width, twips::toPixels(2895)));
    look::setBackground(c.Picture1, look::Navy);
    c.lblCriteria = label(c.Picture1, "lblCriteria", QStringLiteral("Search &Criteria:"),
                          twips::rect(600, 120, 1335, 255));
    c.txtSearchSpec =
        place<QLineEdit>(c.Picture1, "txtSearchSpec", twips::rect(2040, 120, 1575, 285));
    c.txtSearchSpec->setText(QStringLiteral("*.*"));
    c.txtSearchSpec->setAccessibleName(QStringLiteral("Search criteria"));
    c.lblCriteria->setBuddy(c.txtSearchSpec);
    c.filList =
        list(c.Picture1, "filList", twips::rect(120, 480, 1815, 2175), QStringLiteral("Files"));
    c.drvList = place<QComboBox>(c.Picture1, "drvList", twips::rect(2040, 480, 1575, 315));
    c.drvList->setAccessibleName(QStringLiteral("Drives"));
    c.drvList->setFixedWidth(twips::toPixels(1575));
    c.dirList =
        list(c.Picture1, "dirList", twips::rect(2040, 960, 1575, 1695), QStringLiteral("Folders"));
    c.dirList->setItemDelegate(new FolderRowDelegate(c.dirList));

    c.Picture2 = place<QWidget>(window, "Picture2", QRect(0, 0, width, twips::toPixels(2895)));
    look::setBackground(c.Picture2, look::Navy);
    c.Picture2->hide();
    c.lblfound = label(c.Picture2, "lblfound", QStringLiteral("&Files Found:"),
                       twips::rect(120, 120, 1095, 255));
    c.lblCount =
        label(c.Picture2, "lblCount", QStringLiteral("0"), twips::rect(1200, 120, 1095, 255));
    // The count keeps its shown text as its accessible name.
    c.lblCount->setAccessibleDescription(QStringLiteral("Number of files found"));
    // Its rows are laid out by arithmetic: a million results cost the view
    // nothing per row.
    c.lstFoundFiles =
        list<UniformRowsView>(c.Picture2, "lstFoundFiles", twips::rect(120, 360, 3615, 2370),
                              QStringLiteral("Files found"));
    // Long paths keep their start and their file name in view.
    c.lstFoundFiles->setTextElideMode(Qt::ElideMiddle);
    c.lstFoundFiles->setItemDelegate(new ViewWideRowDelegate(c.lstFoundFiles));
    c.lblfound->setBuddy(c.lstFoundFiles);

    c.cmdSearch =
        button(window, "cmdSearch", QStringLiteral("&Search"), twips::rect(480, 3000, 1200, 720));
    c.cmdSearch->setDefault(true);
    c.cmdExit =
        button(window, "cmdExit", QStringLiteral("E&xit"), twips::rect(2040, 3000, 1200, 720));

    QWidget::setTabOrder(c.cmdSearch, c.cmdExit);
    QWidget::setTabOrder(c.cmdExit, c.txtSearchSpec);
    QWidget::setTabOrder(c.txtSearchSpec, c.filList);
    QWidget::setTabOrder(c.filList, c.dirList);
    QWidget::setTabOrder(c.dirList, c.drvList);
    QWidget::setTabOrder(c.drvList, c.lstFoundFiles);
    readInTabOrder(window, c.cmdSearch);
    return c;
}
