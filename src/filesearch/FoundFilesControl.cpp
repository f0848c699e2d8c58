#include "filesearch/FoundFilesControl.h"

#include "filesearch/FoundFileActions.h"
#include "filesearch/FoundFilesModel.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>

FoundFilesControl::FoundFilesControl(QListView* view, const FoundFilesModel& model,
                                     FoundFileActions& actions)
    : QObject(view), m_view(view), m_model(model), m_actions(actions), m_menu(new QMenu(view))
{
    // Several files can be copied or dragged at once.
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setDragEnabled(true);
    view->setDragDropMode(QAbstractItemView::DragOnly);
    view->setDefaultDropAction(Qt::CopyAction);

    m_menu->setObjectName(QStringLiteral("foundFileMenu"));
    m_menu->setAccessibleName(QStringLiteral("Found file"));
    QAction* open = m_menu->addAction(QStringLiteral("&Open"));
    connect(open, &QAction::triggered, this, [this] { onMenuRow(&FoundFileActions::open); });
    m_menu->setDefaultAction(open);
    m_openWith = m_menu->addAction(QStringLiteral("Open &With…"));
    connect(m_openWith, &QAction::triggered, this,
            [this] { onMenuRow(&FoundFileActions::openWith); });
    QAction* show = m_menu->addAction(QStringLiteral("Show in &Folder"));
    connect(show, &QAction::triggered, this,
            [this] { onMenuRow(&FoundFileActions::showInFolder); });
    m_menu->addSeparator();
    // The keys are handled by the list itself (see eventFilter); here they
    // are only shown beside the items.
    QAction* copyPath = m_menu->addAction(QStringLiteral("Copy &Path"));
    connect(copyPath, &QAction::triggered, this, &FoundFilesControl::copyPaths);
    copyPath->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    QAction* copy = m_menu->addAction(QStringLiteral("&Copy"));
    connect(copy, &QAction::triggered, this, &FoundFilesControl::copyFiles);
    copy->setShortcut(QKeySequence::Copy);
    for (QAction* action : m_menu->actions())
        action->setShortcutContext(Qt::WidgetShortcut);

    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        m_actions.open(static_cast<std::size_t>(index.row()));
    });
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

bool FoundFilesControl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        auto* request = static_cast<QContextMenuEvent*>(event);
        if (request->reason() == QContextMenuEvent::Mouse) {
            // A right click on a row: the press has already made it current.
            const QPoint at = m_view->viewport()->mapFromGlobal(request->globalPos());
            showMenu(m_view->indexAt(at).row(), request->globalPos());
        } else {
            showMenuAtCurrentRow();
        }
        return true;
    }
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = m_view->currentIndex();
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && current.isValid()) {
            // Taken here: passed on, it would press the window's default button.
            m_actions.open(static_cast<std::size_t>(current.row()));
            return true;
        }
        if (key->keyCombination() == QKeyCombination(Qt::ShiftModifier, Qt::Key_F10)) {
            // The Menu key comes as a context menu request from the platform;
            // Shift+F10, its stand-in on keyboards without one, does not.
            showMenuAtCurrentRow();
            return true;
        }
        if (key->matches(QKeySequence::Copy)) {
            copyFiles();
            return true;
        }
        if (key->keyCombination() ==
            QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_C)) {
            copyPaths();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void FoundFilesControl::showMenu(int row, const QPoint& at)
{
    if (row < 0)
        return;
    m_menuRow = row;
    m_openWith->setVisible(m_actions.canOpenWith());
    m_menu->popup(at);
}

void FoundFilesControl::showMenuAtCurrentRow()
{
    // Below the row, where the user's eyes are, not at the mouse; a row
    // scrolled out of sight is brought back first, so the user sees which
    // file the menu is about.
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid())
        m_view->scrollTo(current);
    const QRect place = m_view->visualRect(current);
    showMenu(current.row(), m_view->viewport()->mapToGlobal(place.bottomLeft()));
}

void FoundFilesControl::onMenuRow(void (FoundFileActions::*act)(std::size_t))
{
    if (m_menuRow >= 0)
        (m_actions.*act)(static_cast<std::size_t>(m_menuRow));
}

void FoundFilesControl::copyFiles()
{
    copy(FilesMimeData::Carry::Files);
}

void FoundFilesControl::copyPaths()
{
    copy(FilesMimeData::Carry::Paths);
}

void FoundFilesControl::copy(FilesMimeData::Carry carry)
{
    std::vector<std::string> paths = selectedPaths();
    if (!paths.empty())
        QGuiApplication::clipboard()->setMimeData(new FilesMimeData(std::move(paths), carry));
}

std::vector<std::string> FoundFilesControl::selectedPaths() const
{
    QModelIndexList rows = m_view->selectionModel()->selectedRows();
    if (rows.isEmpty() && m_view->currentIndex().isValid())
        rows << m_view->currentIndex();
    return m_model.paths(rows);
}
