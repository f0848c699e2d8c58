#include "SearchWindowOverTree.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

QStringList rows(const QListView* view)
{
    QStringList texts;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, 0).data().toString();
    return texts;
}

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

class VodAvavTest : public ::testing::Test, protected SearchWindowOverTree
{
protected:
    VodAvavTest()
        : SearchWindowOverTree({"docs/a.txt", "docs/b.doc", "src/main.txt", "top.txt", "Readme"})
    {
    }

    const std::vector<int>& ended = programEnd.exit.exits;
};

TEST_F(VodAvavTest, OpensInTheSetupFaceAtTheProcessFolder)
{
    EXPECT_EQ(window.windowTitle(), "VodAvav");
    EXPECT_EQ(window.size(), QSize(329, 401));
    EXPECT_EQ(c().Picture1->geometry(), QRect(0, 0, 329, 193));
    EXPECT_EQ(c().Picture2->geometry(), QRect(0, 0, 329, 193));
    EXPECT_FALSE(c().Picture1->isHidden());
    EXPECT_TRUE(c().Picture2->isHidden());
    EXPECT_EQ(c().lblCriteria->text(), "Search &Criteria:");
    EXPECT_EQ(c().lblCriteria->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    EXPECT_EQ(c().lblCriteria->palette().color(QPalette::Window), QColor(0, 0, 128));
    EXPECT_EQ(c().txtSearchSpec->text(), "*.*");
    EXPECT_EQ(c().lblCount->text(), "0");
    EXPECT_EQ(c().cmdSearch->text(), "&Search");
    EXPECT_EQ(c().cmdExit->text(), "E&xit");
    EXPECT_TRUE(c().cmdSearch->isDefault());

    EXPECT_EQ(rows(c().filList), QStringList({"Readme", "top.txt"}));
    const QStringList folders = rows(c().dirList);
    ASSERT_GE(folders.size(), 3);
    EXPECT_EQ(folders.first(), "/");
    EXPECT_EQ(folders.mid(folders.size() - 2), QStringList({"docs", "src"}));
    EXPECT_EQ(c().dirList->currentIndex().row(), folders.size() - 3);
    EXPECT_EQ(c().drvList->currentText(), "/");
}

TEST_F(VodAvavTest, TabGoesThroughTheControlsInDesignOrderAndAccessKeysWork)
{
    showActive();
    c().cmdSearch->setFocus();
    std::vector<QString> order;
    for (int i = 0; i < 7; ++i) {
        order.push_back(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_THAT(order, ElementsAre("cmdSearch", "cmdExit", "txtSearchSpec", "filList", "dirList",
                                   "drvList", "cmdSearch"));

    QTest::keyClick(&window, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), c().txtSearchSpec);
}

TEST_F(VodAvavTest, ThePatternIsSelectedWhenTheFocusMovesToItNotWhenTheWindowComesBack)
{
    showActive();
    QLineEdit* pattern = c().txtSearchSpec;
    c().cmdExit->setFocus();
    QTest::keyClick(c().cmdExit, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), pattern);
    QApplication::processEvents();
    EXPECT_EQ(pattern->selectedText(), "*.*");

    QTest::keyClick(pattern, Qt::Key_End);
    QTest::keyClicks(pattern, ";*.tx");
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    showActive();
    ASSERT_EQ(QApplication::focusWidget(), pattern);
    QApplication::processEvents();
    QTest::keyClick(pattern, Qt::Key_T);
    EXPECT_EQ(pattern->text(), "*.*;*.txt");
}

TEST_F(VodAvavTest, TheFileListFollowsEveryKeystroke)
{
    showActive();
    c().txtSearchSpec->setFocus();
    c().txtSearchSpec->clear();
    std::vector<int> counts;
    for (const char key : std::string("*.txt")) {
        QTest::keyClick(c().txtSearchSpec, key);
        counts.push_back(c().filList->model()->rowCount());
    }
    EXPECT_THAT(counts, ElementsAre(2, 0, 0, 0, 1));
}

TEST_F(VodAvavTest, EnterSearchesExitHidesWithResultsKeptAndResetStartsOver)
{
    showActive();
    c().txtSearchSpec->setFocus();
    c().txtSearchSpec->setText(QStringLiteral("*.txt"));
    QTest::keyClick(c().txtSearchSpec, Qt::Key_Return);

    const QStringList expected{q(tree.path("src/main.txt")), q(tree.path("docs/a.txt")),
                               q(tree.path("top.txt"))};
    EXPECT_EQ(rows(c().lstFoundFiles), expected);
    EXPECT_EQ(c().lblCount->text(), " 3");
    EXPECT_TRUE(c().Picture1->isHidden());
    EXPECT_FALSE(c().Picture2->isHidden());
    EXPECT_EQ(c().cmdSearch->text(), "&Reset");
    EXPECT_EQ(c().cmdExit->text(), "E&xit");
    EXPECT_EQ(window.focusWidget(), c().cmdSearch);
    QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier); // "&Files Found:"
    EXPECT_EQ(QApplication::focusWidget(), c().lstFoundFiles);

    QTest::keyClick(&window, Qt::Key_X, Qt::AltModifier); // an animated click
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window.isVisible(); }));
    window.show(); // as the main window's menu does
    EXPECT_EQ(rows(c().lstFoundFiles), expected);
    EXPECT_EQ(c().cmdSearch->text(), "&Reset");

    QTest::keyClick(&window, Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return c().cmdSearch->text() == "&Search"; }));
    EXPECT_TRUE(rows(c().lstFoundFiles).isEmpty());
    EXPECT_EQ(c().lblCount->text(), "0");
    EXPECT_FALSE(c().Picture1->isHidden());
    EXPECT_TRUE(c().Picture2->isHidden());
    EXPECT_EQ(c().cmdSearch->text(), "&Search");
    EXPECT_EQ(window.focusWidget(), c().txtSearchSpec);
    QApplication::processEvents();
    EXPECT_EQ(c().txtSearchSpec->selectedText(), "*.txt");
    EXPECT_EQ(rows(c().filList), QStringList({"top.txt"}));
    EXPECT_TRUE(ended.empty());
}

TEST_F(VodAvavTest, LongPathsStayWithinTheResultsList)
{
    tree.add("src/a" + std::string(150, 'n') + ".txt"); // the first row
    for (int i = 0; i < 20; ++i)                        // more rows than the view shows
        tree.add("docs/more" + std::to_string(i) + ".txt");
    showActive();
    c().txtSearchSpec->setText(QStringLiteral("*.txt"));
    c().cmdSearch->click();
    QListView* results = c().lstFoundFiles;
    QApplication::processEvents();
    ASSERT_EQ(results->model()->rowCount(), 24);

    // Every row is as wide as the view, so a long path is elided rather than cut off.
    QStyleOptionViewItem option;
    option.initFrom(results);
    EXPECT_LE(results->itemDelegate()->sizeHint(option, results->model()->index(0, 0)).width(),
              results->viewport()->width());
    EXPECT_EQ(results->horizontalScrollBar()->maximum(), 0);
    // The rows still scroll up and down.
    EXPECT_GT(results->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(results->verticalScrollBar()->isVisible());
    for (int row = 0; row < 24; ++row)
        EXPECT_EQ(results->visualRect(results->model()->index(row, 0)).width(),
                  results->viewport()->width())
            << row;
}

TEST_F(VodAvavTest, AfterResetTheFolderListShowsTheProcessFolderAgain)
{
    // Repeated: the view missed rows only when the new folder's listing
    // happened to take the address of one freed during the search.
    const FolderList& folders = window.search().dirList;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        window.search().openFolder(folders.chainLength()); // "docs", no subfolders
        ASSERT_EQ(folders.path(), tree.path("docs"));
        c().cmdSearch->click();
        c().cmdSearch->click(); // "&Reset"
        ASSERT_EQ(folders.path(), tree.root);
        QApplication::processEvents();
        // The view has laid out every row of the folder shown now.
        const QModelIndex last = c().dirList->model()->index(folders.rowCount() - 1, 0);
        ASSERT_EQ(last.data().toString(), "src");
        const QRect place = c().dirList->visualRect(last);
        ASSERT_FALSE(place.isEmpty());
        ASSERT_EQ(c().dirList->indexAt(place.center()), last);
    }
}

TEST_F(VodAvavTest, EnterOnAHighlightedFolderOpensItAndTheNextEnterSearchesIt)
{
    showActive();
    c().dirList->setFocus();
    QTest::keyClick(c().dirList, Qt::Key_Down); // from the current folder to "docs"
    QTest::keyClick(c().dirList, Qt::Key_Return);
    EXPECT_EQ(window.search().dirList.path(), tree.path("docs"));
    EXPECT_EQ(rows(c().filList), QStringList({"a.txt", "b.doc"}));
    EXPECT_FALSE(c().Picture1->isHidden());

    QTest::keyClick(c().dirList, Qt::Key_Return);
    EXPECT_EQ(rows(c().lstFoundFiles),
              QStringList({q(tree.path("docs/a.txt")), q(tree.path("docs/b.doc"))}));
}

TEST_F(VodAvavTest, ADoubleClickOpensAFolderAndTheFileListFollows)
{
    showActive();
    QListView* folders = c().dirList;
    const QModelIndex src = folders->model()->index(folders->model()->rowCount() - 1, 0);
    ASSERT_EQ(src.data().toString(), "src");
    // A double click is a click and a second press, as a user makes it.
    const QPoint point = folders->visualRect(src).center();
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, point);

    EXPECT_EQ(window.search().dirList.path(), tree.path("src"));
    EXPECT_EQ(rows(c().filList), QStringList({"main.txt"}));
    EXPECT_EQ(rows(folders).last(), "src");
    EXPECT_EQ(folders->currentIndex().row(), folders->model()->rowCount() - 1);
}

TEST_F(VodAvavTest, CancelDuringTheWalkStopsItAtTheNextFolder)
{
    showActive();
    // The click lands while the walk lets events run in the first folder.
    QTimer::singleShot(0, c().cmdExit, [this] {
        EXPECT_EQ(c().cmdExit->text(), "Cancel");
        c().cmdExit->click();
    });
    c().cmdSearch->click();

    EXPECT_TRUE(rows(c().lstFoundFiles).isEmpty());
    EXPECT_EQ(c().lblCount->text(), "0");
    EXPECT_EQ(c().cmdExit->text(), "E&xit");
    EXPECT_EQ(c().cmdSearch->text(), "&Reset");
    EXPECT_TRUE(window.isVisible());
    // No folder was entered after the cancel (one may have been read ahead).
    EXPECT_EQ(window.search().dirList.path(), tree.root);
}

TEST_F(VodAvavTest, ClosingTheWindowEndsTheProgram)
{
    showActive();
    window.close();
    EXPECT_THAT(ended, ElementsAre(0));
}

TEST_F(VodAvavTest, TheMessageAboutUnreadableFoldersBelongsToTheSearchWindowAndNamesThem)
{
    showActive();
    reader.unreadable = {tree.path("docs")};
    bool resultsShown = false;
    dialogs.onMessage = [&] { resultsShown = !c().Picture2->isHidden(); };
    c().cmdSearch->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "1 folder could not be read and was left out of the search:\n\n" +
                  q(tree.path("docs")));
    // Over the results, as a box of this window, not of the main window.
    EXPECT_EQ(dialogs.messages[0].owner, &window);
    EXPECT_TRUE(resultsShown);
}

TEST_F(VodAvavTest, AnUnexpectedFailureInASearchIsShownAndEndsTheProgram)
{
    reader.throwing = {tree.path("docs")};
    c().cmdSearch->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "The disk stopped answering.");
    EXPECT_THAT(ended, ElementsAre(1));
}

} // namespace
