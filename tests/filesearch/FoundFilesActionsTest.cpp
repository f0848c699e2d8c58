/*
 * Drives the list of found files through its mouse, key and menu events and checks what reaches
 * the desktop, the clipboard, a drag and the user. The fixture runs one search over a small tree,
 * so its tests start from the same three rows. Requests to open or show a file end up in
 * desktop.calls and messages in dialogs.messages; both accumulate, so tests that act several times
 * clear them in between. One test makes a window of its own with enough files to scroll, and the
 * last one checks the file URLs and the copied formats without a window.
 */
#include "NumberedName.h"
#include "SearchWindowOverTree.h"
#include "filesearch/FileUrls.h"
#include "filesearch/FilesMimeData.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// Goes through QString, so it only suits paths that are valid UTF-8, as those of the fixture's
// tree are. Names with other bytes are checked against written-out URLs in the FileUrls test.
QUrl localFile(const std::string& path)
{
    return QUrl::fromLocalFile(QString::fromStdString(path));
}

// The search window after a search for "*.txt", which lists
// src/main.txt, docs/a.txt and top.txt in that order.
class FoundFilesActionsTest : public ::testing::Test, protected SearchWindowOverTree
{
protected:
    // docs/b.doc does not match "*.txt", so four files give three rows. The count is checked with
    // EXPECT because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    FoundFilesActionsTest()
        : SearchWindowOverTree({"docs/a.txt", "docs/b.doc", "src/main.txt", "top.txt"})
    {
        showActive();
        window.controls().txtSearchSpec->setText(QStringLiteral("*.txt"));
        window.controls().cmdSearch->click();
        QApplication::processEvents();
        EXPECT_EQ(list()->model()->rowCount(), 3);
    }

    QListView* list() const { return window.controls().lstFoundFiles; }
    QModelIndex row(int r) const { return list()->model()->index(r, 0); }
    // In viewport coordinates, which is why the mouse events below are sent to the viewport and
    // not to the list itself.
    QPoint centre(int r) const { return list()->visualRect(row(r)).center(); }
    // The path expected at row r, taken from the fixed order in paths and not from the model, so a
    // wrongly ordered list fails. r must be 0 to 2.
    std::string found(int r) const { return tree.path(paths[static_cast<std::size_t>(r)]); }

    // Replaces the selection and makes the first row given the current one, so select({2, 0, 1})
    // leaves row 2 current. The list of rows must not be empty, as its first element is read.
    void select(std::initializer_list<int> rows)
    {
        list()->setFocus();
        list()->clearSelection();
        for (const int r : rows)
            list()->selectionModel()->select(row(r), QItemSelectionModel::Select);
        // NoUpdate moves the current row without touching the selection just made.
        list()->selectionModel()->setCurrentIndex(row(*rows.begin()),
                                                  QItemSelectionModel::NoUpdate);
    }

    QMenu* menu() const { return list()->findChild<QMenu*>(QStringLiteral("foundFileMenu")); }

    // Compares the whole text, with its "&" and the "…" character. Hidden actions are found too,
    // which lets a test ask whether one is visible; null means that no action has the text.
    QAction* item(const QString& text) const
    {
        for (QAction* action : menu()->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    // Opens the context menu with a right click on a row, as a user does.
    void rightClick(int r)
    {
        // The simulated click only presses and releases the button, which settles the selection.
        // The request for a context menu, which the platform would add, has to be sent separately.
        QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, centre(r));
        QContextMenuEvent request(QContextMenuEvent::Mouse, centre(r),
                                  list()->viewport()->mapToGlobal(centre(r)));
        QApplication::sendEvent(list()->viewport(), &request);
        // A fatal failure here returns from this helper only; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitFor([this] { return menu()->isVisible(); }));
    }

    void choose(const QString& text)
    {
        QAction* action = item(text);
        ASSERT_NE(action, nullptr) << text.toStdString();
        ASSERT_TRUE(action->isVisible()) << text.toStdString();
        // Triggering an action from code does not close the menu as a user's choice would, so it
        // is hidden by hand.
        action->trigger();
        menu()->hide();
    }

    // Indexed by row: paths[1] is "docs/a.txt", the file of row 1.
    const std::vector<std::string> paths{"src/main.txt", "docs/a.txt", "top.txt"};
};

TEST_F(FoundFilesActionsTest, ADoubleClickOrEnterOpensTheFileAndLeavesTheResultsAsTheyAre)
{
    // A user's double click starts with a single one. Exactly one call is expected after both, so
    // the first click must not open anything.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centre(1));
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, centre(1));
    EXPECT_THAT(desktop.calls, ElementsAre(FakeDesktopFiles::Call{"open", localFile(found(1))}));

    desktop.calls.clear();
    list()->setFocus();
    list()->setCurrentIndex(row(2));
    QTest::keyClick(list(), Qt::Key_Return);
    // The keypad's Enter has a key code of its own, apart from Return, so each key must open the
    // file: two presses, two calls.
    QTest::keyClick(list(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_THAT(desktop.calls, ElementsAre(FakeDesktopFiles::Call{"open", localFile(found(2))},
                                           FakeDesktopFiles::Call{"open", localFile(found(2))}));
    // Enter opened the file; it did not press the window's default button.
    EXPECT_EQ(window.controls().cmdSearch->text(), "&Reset");
    EXPECT_EQ(list()->model()->rowCount(), 3);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FoundFilesActionsTest, AFileGoneSinceTheSearchIsSaidToBeGoneAndStaysListed)
{
    // docs/a.txt is deleted; src/main.txt goes with its folder, whose name
    // a plain file now has.
    std::filesystem::remove(found(1));
    // With "src" a plain file, looking up src/main.txt fails because a parent is not a folder
    // (ENOTDIR), not because a name is missing (ENOENT). Both must be told to the user as gone.
    std::filesystem::remove_all(tree.path("src"));
    {
        // The temporary stream is closed at the end of the statement, so the file is in place
        // before a menu opens.
        std::ofstream{tree.path("src")} << "not a folder";
    }
    // Row 1 is the deleted file and row 0 the one whose folder was replaced; with three actions
    // each, six messages are checked one at a time.
    for (const int gone : {1, 0}) {
        for (const QString& action : {QStringLiteral("&Open"), QStringLiteral("Open &With…"),
                                      QStringLiteral("Show in &Folder")}) {
            SCOPED_TRACE(found(gone) + ": " + action.toStdString());
            dialogs.messages.clear();
            rightClick(gone);
            choose(action);
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text,
                      QStringLiteral("\"%1\" is no longer there; it was moved or deleted after "
                                     "the search.")
                          .arg(QString::fromStdString(found(gone))));
            EXPECT_EQ(dialogs.messages[0].owner, &window);
        }
    }
    EXPECT_TRUE(desktop.calls.empty());
    EXPECT_EQ(list()->model()->rowCount(), 3);
    EXPECT_EQ(row(1).data().toString(), QString::fromStdString(found(1)));
    EXPECT_EQ(window.controls().lblCount->text(), " 3");
}

TEST_F(FoundFilesActionsTest, AMenuChosenAfterTheResultsWereClearedDoesNothing)
{
    rightClick(1);
    // Reset empties the list while the menu on one of its rows is open.
    window.controls().cmdSearch->click();
    // Fatal, because with rows still listed the actions below would have files to act on and the
    // test would show nothing.
    ASSERT_EQ(list()->model()->rowCount(), 0);
    for (const QString& action : {QStringLiteral("&Open"), QStringLiteral("Open &With…"),
                                  QStringLiteral("Show in &Folder")}) {
        SCOPED_TRACE(action.toStdString());
        // Triggered directly, since choose() would hide the menu after the first action and all
        // three are to run while it is open.
        item(action)->trigger();
    }
    menu()->hide();
    EXPECT_TRUE(desktop.calls.empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FoundFilesActionsTest, AFileNoApplicationCanOpenIsSaidSo)
{
    // The file is still on disk, so the message must be the one about the application and not the
    // one about a file that is gone.
    desktop.opens = false;
    list()->setFocus();
    list()->setCurrentIndex(row(0));
    QTest::keyClick(list(), Qt::Key_Return);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("No application could be started to open \"%1\".")
                  .arg(QString::fromStdString(found(0))));
    EXPECT_EQ(dialogs.messages[0].owner, &window);
}

TEST_F(FoundFilesActionsTest, TheMenuActsOnTheRowItWasOpenedOn)
{
    select({0, 2});
    rightClick(1); // a row outside the selection becomes the selection
    QStringList texts;
    for (const QAction* action : menu()->actions())
        texts << action->text();
    // The empty string is an entry without text, between the actions on one file and the copies.
    EXPECT_EQ(texts,
              QStringList({"&Open", "Open &With…", "Show in &Folder", "", "Copy &Path", "&Copy"}));
    choose(QStringLiteral("&Open"));
    // choose() has hidden the menu, so it is opened again for each action.
    rightClick(1);
    choose(QStringLiteral("Open &With…"));
    rightClick(1);
    choose(QStringLiteral("Show in &Folder"));
    EXPECT_THAT(desktop.calls,
                ElementsAre(FakeDesktopFiles::Call{"open", localFile(found(1))},
                            FakeDesktopFiles::Call{"openWith", localFile(found(1))},
                            FakeDesktopFiles::Call{"showInFolder", localFile(found(1))}));

    // With several rows selected, the row clicked is the one opened and shown.
    desktop.calls.clear();
    select({0, 2});
    // select() made row 0 current; this moves it to row 2 and leaves both rows selected.
    list()->selectionModel()->setCurrentIndex(row(2), QItemSelectionModel::NoUpdate);
    rightClick(2);
    // A right click on a row already selected keeps the whole selection, unlike the click on row 1
    // above.
    EXPECT_EQ(list()->selectionModel()->selectedRows().size(), 2);
    choose(QStringLiteral("Show in &Folder"));
    EXPECT_THAT(desktop.calls,
                ElementsAre(FakeDesktopFiles::Call{"showInFolder", localFile(found(2))}));
}

TEST_F(FoundFilesActionsTest, OpenWithIsOfferedOnlyWhereTheDesktopCanAsk)
{
    // The flag changes between two openings of the same window's menu, so the entry's visibility
    // has to follow it each time and not be settled once.
    desktop.chooser = false;
    rightClick(0);
    EXPECT_FALSE(item(QStringLiteral("Open &With…"))->isVisible());
    menu()->hide();
    desktop.chooser = true;
    rightClick(0);
    EXPECT_TRUE(item(QStringLiteral("Open &With…"))->isVisible());
}

TEST_F(FoundFilesActionsTest, TheMenuKeyAndShiftF10OpenTheMenuOnTheCurrentRow)
{
    // The platform turns the Menu key into a keyboard context menu request.
    const std::vector<std::function<void()>> presses{
        [this] {
            // Neither the empty position nor the mouse's place points at row 2, so the menu has to
            // take its row from the list.
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
            QApplication::sendEvent(list(), &request);
        },
        [this] { QTest::keyClick(list(), Qt::Key_F10, Qt::ShiftModifier); }};
    for (const auto& press : presses) {
        desktop.calls.clear();
        list()->setFocus();
        list()->setCurrentIndex(row(2));
        press();
        ASSERT_TRUE(QTest::qWaitFor([this] { return menu()->isVisible(); }));
        // The menu opens below the current row, wherever the mouse is.
        const QPoint below =
            list()->viewport()->mapToGlobal(list()->visualRect(row(2)).bottomLeft());
        EXPECT_LE(std::abs(menu()->pos().y() - below.y()), 2);
        QTest::keyClick(menu(), Qt::Key_F); // "Show in &Folder"
        EXPECT_TRUE(QTest::qWaitFor([this] { return !desktop.calls.empty(); }));
        EXPECT_THAT(desktop.calls,
                    ElementsAre(FakeDesktopFiles::Call{"showInFolder", localFile(found(2))}));
        // Chosen by its key, the action closes the menu by itself; nothing here hides it.
        EXPECT_FALSE(menu()->isVisible());
    }
}

// The menu acts on the current row, so from the keyboard it first brings
// that row into view: a menu for a file scrolled out of sight would open
// off the list, on a file the user cannot see.
TEST(FoundFilesMenuKeyTest, TheCurrentRowIsScrolledIntoViewAndTheMenuOpensBelowIt)
{
    // Forty files, 10 to 49, to have more rows than the list can show at once; the check before
    // the key press confirms that the first one is out of sight.
    std::vector<std::string> files;
    for (int i = 10; i < 50; ++i)
        files.push_back(numberedName("f", i) + ".txt");
    SearchWindowOverTree s(files);
    // A fatal failure inside showActive() would end only that call; this ends the test as well.
    ASSERT_NO_FATAL_FAILURE(s.showActive());
    VodAvav& window = s.window;
    window.controls().cmdSearch->click();
    QListView* list = window.controls().lstFoundFiles;
    ASSERT_EQ(list->model()->rowCount(), 40);
    auto* menu = list->findChild<QMenu*>(QStringLiteral("foundFileMenu"));

    const QModelIndex first = list->model()->index(0, 0);
    list->setFocus();
    list->setCurrentIndex(first);
    // Comes after setCurrentIndex(), which itself scrolls the row into view and would undo it.
    list->scrollToBottom();
    ASSERT_FALSE(list->viewport()->rect().intersects(list->visualRect(first)));
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    EXPECT_TRUE(list->viewport()->rect().contains(list->visualRect(first)));
    // Measured after the menu has opened, because scrolling the row into view changed its
    // rectangle.
    const QPoint below = list->viewport()->mapToGlobal(list->visualRect(first).bottomLeft());
    EXPECT_LE(std::abs(menu->pos().y() - below.y()), 2);
    menu->hide();
}

TEST_F(FoundFilesActionsTest, CopiesTakeEverySelectedRowInTheListsOrder)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString one = QString::fromStdString(found(1));
    // Paths are joined by newlines with none after the last.
    const QString three = QString::fromStdString(found(0)) + '\n' +
                          QString::fromStdString(found(1)) + '\n' +
                          QString::fromStdString(found(2));

    select({1});
    rightClick(1);
    choose(QStringLiteral("Copy &Path"));
    EXPECT_EQ(clipboard->text(), one);
    // Copying the path gives text only, so pasting it into a file manager does not paste the file.
    EXPECT_FALSE(clipboard->mimeData()->hasUrls());

    // Selected in the order 2, 0, 1, yet the copy must come out as 0, 1, 2.
    select({2, 0, 1});
    rightClick(0);
    choose(QStringLiteral("Copy &Path"));
    EXPECT_EQ(clipboard->text(), three);

    // Emptied so that the paths copied before cannot pass for the result of the next copy.
    clipboard->clear();
    rightClick(0);
    choose(QStringLiteral("&Copy"));
    const QMimeData* copied = clipboard->mimeData();
    EXPECT_THAT(copied->urls(),
                ElementsAre(localFile(found(0)), localFile(found(1)), localFile(found(2))));
    EXPECT_EQ(copied->text(), three);
    // This format starts with the line "copy", followed by one encoded URL per line and no newline
    // at the end.
    EXPECT_EQ(copied->data(QStringLiteral("x-special/gnome-copied-files")),
              "copy\n" + localFile(found(0)).toEncoded() + '\n' + localFile(found(1)).toEncoded() +
                  '\n' + localFile(found(2)).toEncoded());

    // The keys do the same without the menu; Ctrl+C no longer copies only the current row.
    clipboard->clear();
    select({1, 2});
    QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_THAT(clipboard->mimeData()->urls(),
                ElementsAre(localFile(found(1)), localFile(found(2))));
    QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(clipboard->text(),
              QString::fromStdString(found(1)) + '\n' + QString::fromStdString(found(2)));
    EXPECT_FALSE(clipboard->mimeData()->hasUrls());

    // With nothing selected the keys copy the current row.
    clipboard->clear();
    // Clearing the selection leaves a current row possible, and the two are kept apart here: row 2
    // is current but not selected.
    list()->clearSelection();
    list()->selectionModel()->setCurrentIndex(row(2), QItemSelectionModel::NoUpdate);
    ASSERT_TRUE(list()->selectionModel()->selectedRows().isEmpty());
    QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_NE(clipboard->mimeData(), nullptr);
    EXPECT_THAT(clipboard->mimeData()->urls(), ElementsAre(localFile(found(2))));
}

TEST_F(FoundFilesActionsTest, SelectedRowsAreDraggedOutAsFiles)
{
    EXPECT_TRUE(list()->dragEnabled());
    EXPECT_EQ(list()->dragDropMode(), QAbstractItemView::DragOnly);
    EXPECT_TRUE(list()->model()->flags(row(0)).testFlag(Qt::ItemIsDragEnabled));
    EXPECT_TRUE(list()->model()->supportedDragActions().testFlag(Qt::CopyAction));
    // Offering only a copy keeps a drop target from moving the files away from where they were
    // found.
    EXPECT_FALSE(list()->model()->supportedDragActions().testFlag(Qt::MoveAction));

    select({2, 0});
    // The model hands the caller a new object to own. It is asked for directly, which checks what
    // a drag would carry without running one.
    const std::unique_ptr<QMimeData> dragged(
        list()->model()->mimeData(list()->selectionModel()->selectedIndexes()));
    EXPECT_THAT(dragged->urls(), ElementsAre(localFile(found(0)), localFile(found(2))));
    EXPECT_EQ(dragged->text(),
              QString::fromStdString(found(0)) + '\n' + QString::fromStdString(found(2)));
    EXPECT_TRUE(dragged->hasFormat(QStringLiteral("text/uri-list")));
}

TEST(FileUrls, KeepEveryByteOfTheName)
{
    struct Case
    {
        std::string path;
        QByteArray url;
    };
    // Characters with a meaning in URLs must be escaped: "#" becomes %23, "%" becomes %25 and "?"
    // becomes %3F. In these literals a hex escape takes every hex digit after it, so a letter from
    // a to f or a digit must not directly follow one.
    const std::vector<Case> cases{
        {"/tmp/a.txt", "file:///tmp/a.txt"},
        {"/tmp/a b#%?.txt", "file:///tmp/a%20b%23%25%3F.txt"},
        {"/tmp/caf\xc3\xa9", "file:///tmp/caf%C3%A9"},
        // Not valid UTF-8: the byte itself reaches the desktop.
        {"/tmp/\xff.txt", "file:///tmp/%FF.txt"},
        // A newline is legal in a name; it must not split the URI list.
        {"/tmp/two\nlines", "file:///tmp/two%0Alines"},
        {"/", "file:///"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QUrl url = fileUrl(c.path);
        EXPECT_TRUE(url.isValid());
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(url.toEncoded(), c.url);
    }
    // For a plain name the result equals Qt's own URL, which is what localFile() builds for the
    // expectations above.
    EXPECT_EQ(fileUrl("/tmp/a b"), QUrl::fromLocalFile(QStringLiteral("/tmp/a b")));

    // The copied and dragged list keeps them: one line per file.
    const FilesMimeData copied({"/tmp/two\nlines", "/tmp/\xff.txt"}, FilesMimeData::Carry::Files);
    // Every line of a URI list ends with a carriage return and newline, the last included, while
    // the list below separates its lines with bare newlines.
    EXPECT_EQ(copied.data(QStringLiteral("text/uri-list")),
              "file:///tmp/two%0Alines\r\nfile:///tmp/%FF.txt\r\n");
    EXPECT_EQ(copied.data(QStringLiteral("x-special/gnome-copied-files")),
              "copy\nfile:///tmp/two%0Alines\nfile:///tmp/%FF.txt");
}

} // namespace
