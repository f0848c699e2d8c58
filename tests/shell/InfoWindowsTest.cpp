#include "ShownMainWindow.h"
#include "shell/frmabout.h"
#include "shell/frmhelp.h"
#include "ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

template <typename Window> QList<Window*> openWindows()
{
    QList<Window*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(w); window && window->isVisible())
            found << window;
    return found;
}

void clickExit(QWidget* window)
{
    auto* exit = window->findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_NE(exit, nullptr);
    QTest::mouseClick(exit, Qt::LeftButton);
    discardClosedWindows();
}

TEST(InfoWindows, HelpShowsTheThreeTextsExactly)
{
    frmhelp help;
    const std::pair<const char*, QString> texts[] = {
        {"Label1", QString::fromUtf8(R"(Q: What are the 5 blank spaces? A: The 5 blank spaces are)"
                                     R"( for anything you want them to be,things to do list,)"
                                     R"(things to remember, etc.)")},
        {"Label2",
         QString::fromUtf8(R"(Q:How do i use the C.D. player? A: Click the "ejc" button to eject)"
                           R"( the cd-rom. Place a music C.D. into the cd-rom. Click the "ejc")"
                           R"( button again. The buttons will light up. Click them to use the)"
                           R"( C.D. player.)")},
        {"Label3", QString::fromUtf8(R"(Q: How do i use the search program? A: double click on)"
                                     R"( the folder you want to look for a file on (usally c:\))"
                                     R"( then type in what you want to look for and click the)"
                                     R"( "search" button.)")},
    };
    for (const auto& [name, text] : texts) {
        auto* label = help.findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text().toUtf8().toStdString(), text.toUtf8().toStdString()) << name;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
    }
}

TEST(InfoWindows, CaptionsPlacesAndLook)
{
    frmabout about;
    frmhelp help;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Quillbay"));
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Help???"));
    EXPECT_EQ(about.pos(), twips::point(1500, 1500));
    EXPECT_EQ(help.pos(), twips::point(750, 795));
    EXPECT_FALSE(about.windowIcon().isNull());
    EXPECT_FALSE(help.windowIcon().isNull());

    struct Control
    {
        QWidget* window;
        const char* name;
        int left, top, width, height;
        Qt::Alignment alignment; // labels only
    };
    const Control controls[] = {
        {&about, "Label1", 120, 120, 6495, 3975, Qt::AlignHCenter},
        {&about, "Command1", 2400, 3000, 1935, 495, {}},
        {&help, "Label1", 120, 120, 7815, 1095, Qt::AlignLeft},
        {&help, "Label2", 120, 1320, 7815, 1455, Qt::AlignLeft},
        {&help, "Label3", 120, 2880, 7815, 2295, Qt::AlignLeft},
        {&help, "Command1", 2760, 5280, 2295, 375, {}},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.window->objectName().toStdString() + " " + c.name);
        auto* w = c.window->findChild<QWidget*>(QLatin1String(c.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), twips::rect(c.left, c.top, c.width, c.height));
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            EXPECT_EQ(button->text(), QStringLiteral("EXIT"));
            // Every button is within the window, so none is cut off.
            EXPECT_TRUE(c.window->rect().contains(button->geometry()));
            continue;
        }
        auto* label = qobject_cast<QLabel*>(w);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->wordWrap());
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, c.alignment);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0, 0, 128));
        EXPECT_TRUE(label->font().bold());
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 13.5);
        EXPECT_FALSE(label->text().isEmpty());
    }
    EXPECT_EQ(about.palette().color(QPalette::Window), QColor(0, 0, 128));
    EXPECT_EQ(help.palette().color(QPalette::Window), QColor(0, 0, 128));
}

struct MenuWindows : ShownMainWindow
{
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<InfoWindow*>(w))
                w->close();
        discardClosedWindows();
    }
};

TEST_F(MenuWindows, EachMenuItemOpensOneWindowHoweverOftenChosen)
{
    for (int i = 0; i < 3; ++i) {
        window.controls().about->trigger();
        window.controls().help->trigger();
    }
    EXPECT_EQ(openWindows<frmabout>().size(), 1);
    EXPECT_EQ(openWindows<frmhelp>().size(), 1);
    EXPECT_EQ(window.findChildren<frmabout*>().size(), 1);
    EXPECT_EQ(window.findChildren<frmhelp*>().size(), 1);
    // Modeless: the main window stays usable.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MenuWindows, ExitClosesOnlyItsOwnWindow)
{
    window.controls().about->trigger();
    window.controls().help->trigger();
    window.controls().noteBoxes[0]->setText(QStringLiteral("milk"));

    clickExit(openWindows<frmabout>().value(0));
    EXPECT_TRUE(openWindows<frmabout>().isEmpty());
    EXPECT_EQ(window.findChildren<frmabout*>().size(), 0); // unloaded, not hidden
    EXPECT_EQ(openWindows<frmhelp>().size(), 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.controls().Timer1->isActive());
    EXPECT_TRUE(window.controls().Timer2->isActive());
    EXPECT_EQ(window.controls().noteBoxes[0]->text(), QStringLiteral("milk"));
    EXPECT_FALSE(fakes.processExit.exitCode.has_value());

    clickExit(openWindows<frmhelp>().value(0));
    EXPECT_TRUE(openWindows<frmhelp>().isEmpty());
    EXPECT_EQ(window.findChildren<frmhelp*>().size(), 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(fakes.processExit.exitCode.has_value());
}

TEST_F(MenuWindows, ShownAgainAfterClosingTheWindowIsCreatedAfresh)
{
    for (auto* item : {window.controls().about, window.controls().help}) {
        SCOPED_TRACE(item->objectName().toStdString());
        item->trigger();
        ASSERT_EQ(window.findChildren<InfoWindow*>().size(), 1);
        QPointer<InfoWindow> first = window.findChildren<InfoWindow*>().value(0);
        const QPoint designed = first->pos();
        first->move(designed + QPoint(40, 30));

        // Shown again while open, even minimized: the same window, where the
        // user put it, brought back up.
        first->setWindowState(Qt::WindowMinimized);
        item->trigger();
        EXPECT_EQ(window.findChildren<InfoWindow*>().size(), 1);
        EXPECT_EQ(first->pos(), designed + QPoint(40, 30));
        EXPECT_FALSE(first->isMinimized());

        // Closed by the title bar, then shown: a new window at its designed
        // place.
        first->close();
        discardClosedWindows();
        EXPECT_TRUE(first.isNull());
        item->trigger();
        const auto again = window.findChildren<InfoWindow*>();
        ASSERT_EQ(again.size(), 1);
        EXPECT_TRUE(again[0]->isVisible());
        EXPECT_EQ(again[0]->pos(), designed);
        again[0]->close();
        discardClosedWindows();
    }
}

TEST_F(MenuWindows, ChosenRightAfterExitTheWindowComesBack)
{
    // The closed window is discarded only once the event loop runs again;
    // a menu choice that arrives before then must not be lost with it.
    for (auto* item : {window.controls().about, window.controls().help}) {
        SCOPED_TRACE(item->objectName().toStdString());
        item->trigger();
        QWidget* closing = window.findChildren<InfoWindow*>().value(0);
        ASSERT_NE(closing, nullptr);
        QTest::mouseClick(closing->findChild<QPushButton*>(QStringLiteral("Command1")),
                          Qt::LeftButton);
        item->trigger();
        discardClosedWindows();
        const auto open = window.findChildren<InfoWindow*>();
        ASSERT_EQ(open.size(), 1);
        EXPECT_TRUE(open[0]->isVisible());
        open[0]->close();
        discardClosedWindows();
    }
}

TEST_F(MenuWindows, EscapeClosesTheWindowLikeExit)
{
    window.controls().help->trigger();
    frmhelp* help = openWindows<frmhelp>().value(0);
    ASSERT_NE(help, nullptr);
    // Escape is a shortcut of the window, so it reaches the window that has
    // the keyboard, as the help window has once it is opened on a desktop.
    help->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    QTest::keyClick(help->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::Key_Escape);
    discardClosedWindows();
    EXPECT_TRUE(openWindows<frmhelp>().isEmpty());
    EXPECT_TRUE(window.isVisible());
}

} // namespace
