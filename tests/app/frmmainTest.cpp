/*
 * Builds the real main window on fake platform services and checks what a user, the desktop or a
 * screen reader would meet: layout, start-up, tray, media controls, closing and dropped files.
 * GoogleTest makes a new fixture for each test, so fakes changed in one test do not reach the
 * next. The constructor sets up the controls, load() does the start-up, and show() is left to the
 * tests. A test that needs a different platform sets its fakes before load(), then reads back what
 * they recorded.
 */
#include "app/frmmain.h"

#include "FakePlatform.h"
#include "ui/Twips.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

struct MainWindow : ::testing::Test
{
    // Members are built in this order and destroyed in reverse: the platform is made from the
    // fakes and the window from the platform, so the fakes outlive the window that uses them.
    FakePlatform fakes;
    Platform platform = fakes.platform();
    frmmain window{platform};

    // Searches the whole widget tree by object name. Keys such as Number share one name, so the
    // dynamic property "index" tells them apart; a negative index takes the first match. A widget
    // without that property reads as index 0, because an invalid QVariant converts to 0.
    QWidget* control(const char* name, int index = -1)
    {
        const auto found = window.findChildren<QWidget*>(QLatin1String(name));
        for (QWidget* w : found)
            if (index < 0 || w->property("index").toInt() == index)
                return w;
        return nullptr;
    }
};

// One row of the layout table. Index -1 looks a control up by name alone. A null caption skips the
// text check, while an empty one demands that no text is shown.
struct Placement
{
    const char* name;
    int index;
    int left, top, width, height; // in twips
    const char* caption;
    bool enabled;
};

TEST_F(MainWindow, EveryControlStandsAtItsDesignedPlaceInItsStartState)
{
    const Placement table[] = {
        {"lblTime", -1, 0, 0, 4455, 1335, "", true},
        {"Command1", -1, 600, 1320, 2775, 375, "Set Alarm Time", true},
        {"Label1", -1, 0, 1680, 3855, 375, "Change The Clocks Color:", true},
        {"lblRed", -1, 0, 1920, 855, 375, "Red", true},
        {"hsbRed", -1, 840, 2040, 3615, 255, nullptr, true},
        {"lblGreen", -1, 0, 2280, 855, 375, "Green", true},
        {"hsbGreen", -1, 840, 2400, 3615, 255, nullptr, true},
        {"lblBlue", -1, 0, 2640, 855, 375, "Blue", true},
        {"hsbBlue", -1, 840, 2760, 3615, 255, nullptr, true},
        {"chkbold", -1, 120, 3120, 1215, 405, "Bold", true},
        {"chkitalic", -1, 1440, 3120, 1215, 405, "Italic", true},
        {"chkunderlined", -1, 2760, 3120, 1695, 405, "Underlined", true},
        {"Text1", -1, 360, 3960, 4095, 375, "", true},
        {"Text5", -1, 360, 5400, 4095, 375, "", true},
        {"Picture1", -1, 4680, 4440, 135, 135, nullptr, true},
        {"Readout", -1, 6840, 120, 2655, 495, "0.", true},
        {"Number", 7, 5400, 960, 615, 615, "7", true},
        {"Number", 2, 6240, 2160, 600, 615, "2", true},
        {"Operator", 1, 7920, 1560, 600, 615, "+", true},
        {"Operator", 2, 7920, 2160, 600, 615, "X", true},
        {"Operator", 0, 8760, 2160, 615, 615, "/", true},
        {"Operator", 4, 7080, 2760, 615, 615, "=", true},
        {"Percent", -1, 7920, 2760, 615, 615, "%", true},
        {"CancelEntry", -1, 8760, 960, 615, 615, "CE", true},
        {"Label2", -1, 5160, 3960, 4335, 375, "Quillbay C.D. Player", true},
        {"Label3", -1, 5160, 4440, 1095, 495, "Track:", true},
        {"timeWindow", -1, 6360, 4440, 735, 555, "[00]", false},
        {"play", -1, 7200, 4440, 1455, 375, ">", false},
        {"pause", -1, 8640, 4440, 495, 375, "||", false},
        {"stopbtn", -1, 9120, 4440, 495, 375, "x", false},
        {"btrack", -1, 7200, 4920, 495, 375, "|<<", false},
        {"ftrack", -1, 7680, 4920, 495, 375, ">>|", false},
        {"rew", -1, 8160, 4920, 495, 375, "<<", false},
        {"ff", -1, 8640, 4920, 495, 375, ">>", false},
        {"eject", -1, 9120, 4920, 495, 375, "ejc", true},
        {"Command4", -1, 5160, 5160, 1935, 255, " Set Fast Forward Speed", true},
        {"totalplay", -1, 5160, 5520, 2535, 255, "", true},
        {"tracktime", -1, 7800, 5520, 1815, 255, "", true},
        {"Command2", -1, 0, 6000, 9615, 255, "GET SYSTEM INFORMATION", true},
    };
    for (const Placement& p : table) {
        SCOPED_TRACE(std::string(p.name) + " " + std::to_string(p.index));
        QWidget* w = control(p.name, p.index);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), twips::rect(p.left, p.top, p.width, p.height));
        EXPECT_EQ(w->isEnabled(), p.enabled);
        if (!p.caption)
            continue;
        // A widget of none of the three classes leaves this empty, which passes for a row with an
        // empty caption and fails for a row with text.
        QString shown;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            shown = button->text();
        else if (auto* label = qobject_cast<QLabel*>(w))
            shown = label->text();
        else if (auto* box = qobject_cast<QLineEdit*>(w))
            shown = box->text();
        EXPECT_EQ(shown.remove(QLatin1Char('&')), QString::fromUtf8(p.caption));
    }
}

TEST_F(MainWindow, KeysAndNotesAndLinesAreAllThere)
{
    for (int i = 0; i < 10; ++i)
        EXPECT_NE(control("Number", i), nullptr) << i;
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(control("Operator", i), nullptr) << i;
    for (const char* name : {"Text1", "Text2", "Text3", "Text4", "Text5", "no1", "no5", "Decimal",
                             "Cancel", "Picture2"})
        EXPECT_NE(control(name), nullptr) << name;
    EXPECT_EQ(window.findChildren<QWidget*>(QStringLiteral("Line1")).size(), 5);
    EXPECT_EQ(window.findChildren<QWidget*>(QStringLiteral("Line2")).size(), 3);
}

TEST_F(MainWindow, MenuBarHasItsFiveItemsInOrder)
{
    QStringList captions;
    for (QAction* action : window.menuBar()->actions()) {
        EXPECT_EQ(action->menu(), nullptr);
        captions << action->text().remove(QLatin1Char('&'));
    }
    EXPECT_EQ(captions, (QStringList{"Minimize", "Search For A File Or Program", "About Quillbay",
                                     "Start Screen Saver", "Help"}));
}

TEST_F(MainWindow, WindowIsFixedNavyAndTitled)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quillbay"));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const QWidget* surface = window.centralWidget();
    // Measured on the central widget, so the height of the menu bar, which depends on style and
    // font, stays out of the check.
    EXPECT_EQ(surface->size(), QSize(644, 415));
    EXPECT_EQ(surface->palette().color(QPalette::Window), QColor(0, 0, 128));
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_EQ(window.controls().Timer1->interval(), 500);
    EXPECT_EQ(window.controls().Timer2->interval(), 1000);
}

TEST_F(MainWindow, EveryControlCanBeNamedByAScreenReader)
{
    for (QWidget* w : window.centralWidget()->findChildren<QWidget*>()) {
        if (w->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue; // separator lines are decoration
        QString name = w->accessibleName();
        if (name.isEmpty()) {
            // Buttons and labels may be named by their own text, and an empty label may fall back
            // on its description. Other widgets, such as line edits and scroll bars, need an
            // explicit accessible name to pass.
            if (auto* button = qobject_cast<QAbstractButton*>(w))
                name = button->text();
            else if (auto* label = qobject_cast<QLabel*>(w))
                name = label->text().isEmpty() ? label->accessibleDescription() : label->text();
        }
        EXPECT_FALSE(name.isEmpty()) << w->objectName().toStdString();
    }
}

TEST_F(MainWindow, StartUpOpensTheDeviceAndStartsBothTimers)
{
    ASSERT_TRUE(window.load());
    // The whole recorded list is compared, so an extra call or a changed order fails as well as a
    // missing one. The same goes for the media commands below, where the alias cd has to be opened
    // before its time format can be set.
    EXPECT_EQ(fakes.tray.calls,
              (std::vector<QString>{"add Shell_NotifyIcon Test", "modify Quillbay"}));
    EXPECT_EQ(fakes.media.commands,
              (std::vector<std::string>{"close all", "open cdaudio alias cd wait shareable",
                                        "set cd time format tmsf wait"}));
    EXPECT_TRUE(window.controls().Timer1->isActive());
    EXPECT_TRUE(window.controls().Timer2->isActive());
    EXPECT_FALSE(fakes.processExit.exitCode.has_value());
    // Start-up leaves showing the window to its caller; tests that need it visible call show()
    // themselves.
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindow, NoCdDeviceMeansOneBoxThenTheEndWithoutTrayIconOrWindow)
{
    // The fake answers the open command with error 275 and holds a text for that code, which the
    // message box is expected to show unchanged.
    fakes.media.answers["open cdaudio alias cd wait shareable"] = {275, ""};
    fakes.media.messages[275] = "No CD audio drive was found.";
    // The fake process exit records the code and lets the test go on, so load() itself has to
    // report the failed start by returning false.
    EXPECT_FALSE(window.load());
    ASSERT_EQ(fakes.dialogs.messages.size(), 1u);
    EXPECT_EQ(fakes.dialogs.messages[0].text, QStringLiteral("No CD audio drive was found."));
    EXPECT_EQ(fakes.tray.calls.back(), QStringLiteral("remove"));
    EXPECT_EQ(fakes.processExit.exitCode, ExitNoCdDevice);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(fakes.mediaRemote.player);
}

TEST_F(MainWindow, SecondInstanceEndsSilentlyAndRemovesItsIcon)
{
    fakes.instanceLock.otherInstance = true;
    EXPECT_FALSE(window.load(QStringLiteral("album.cue")));
    EXPECT_EQ(fakes.mediaRemote.handOvers, std::vector<QString>{QStringLiteral("album.cue")});
    EXPECT_TRUE(fakes.dialogs.messages.empty());
    EXPECT_EQ(fakes.tray.calls.back(), QStringLiteral("remove"));
    // "close all" is the one command allowed here: a second instance has to end before it opens
    // the disc device.
    EXPECT_EQ(fakes.media.commands, std::vector<std::string>{"close all"});
    EXPECT_EQ(fakes.processExit.exitCode, 0);
}

TEST_F(MainWindow, MinimizeHidesAndTrayActivityShowsAgain)
{
    ASSERT_TRUE(window.load());
    window.show();
    window.controls().shrink->trigger();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    ASSERT_NE(fakes.tray.listener, nullptr);
    fakes.tray.activity();
    EXPECT_TRUE(window.isVisible());
    fakes.tray.activity(); // already visible: nothing changes
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MainWindow, ScreenSaverStartsAfterTheWindowIsHidden)
{
    ASSERT_TRUE(window.load());
    window.show();
    bool hiddenFirst = false;
    // Runs at the moment the screen saver starts, so it catches the order of the two steps;
    // checking visibility afterwards could not. If the saver does not start, the flag stays false
    // and the test fails too.
    fakes.screenSaver.onStart = [&] { hiddenFirst = !window.isVisible(); };
    window.controls().saver->trigger();
    EXPECT_EQ(fakes.screenSaver.starts, 1);
    EXPECT_TRUE(hiddenFirst);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindow, WithoutATrayHostMinimizeMinimizesAndTheScreenSaverLeavesTheWindow)
{
    // Without a host there is no icon to bring a hidden window back, so both commands must leave
    // it reachable. The saver is triggered first, while the window is still in its normal state.
    fakes.tray.host = false;
    ASSERT_TRUE(window.load());
    window.show();
    window.controls().saver->trigger();
    EXPECT_EQ(fakes.screenSaver.starts, 1);
    EXPECT_TRUE(window.isVisible());
    window.controls().shrink->trigger();
    EXPECT_TRUE(window.isMinimized());
    // Qt still counts a minimized window as visible; hide() would turn this false.
    EXPECT_TRUE(window.isVisible()) << "iconified, not withdrawn";
}

TEST_F(MainWindow, MinimizedTitleShowsTheTimeAndRestoringPutsTheNameBack)
{
    ASSERT_TRUE(window.load());
    window.show();
    // The title has to follow the window state in both directions. The expected time is fixed
    // text, so it must come from the fakes and not from the machine's clock.
    window.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("05:25 PM"));
    window.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quillbay"));
}

// The desktop's media controls: Raise is a touch of the tray icon, Quit the
// program's one way to end.
TEST_F(MainWindow, TheMediaControlsRaiseAndQuitAsTheTrayAndTheEndDo)
{
    ASSERT_TRUE(window.load());
    ASSERT_TRUE(fakes.mediaRemote.player);
    ASSERT_TRUE(fakes.mediaRemote.application);
    window.show();
    window.controls().shrink->trigger();
    fakes.mediaRemote.application->raiseMainWindow();
    EXPECT_TRUE(window.isVisible());

    fakes.mediaRemote.application->quitProgram();
    EXPECT_EQ(fakes.tray.calls.back(), QStringLiteral("remove"));
    EXPECT_EQ(fakes.sleepInhibitor.calls.back(), "release now");
    EXPECT_EQ(fakes.processExit.exitCode, 0);
}

TEST_F(MainWindow, ClosingEndsTheProgramWithoutStoppingTheDisc)
{
    ASSERT_TRUE(window.load());
    window.show();
    // Counted after start-up; an equal count after close() shows that no stop or close command
    // went out, so a playing disc plays on.
    const std::size_t sent = fakes.media.commands.size();
    window.close();
    EXPECT_EQ(fakes.tray.calls.back(), QStringLiteral("remove"));
    EXPECT_EQ(fakes.sleepInhibitor.calls.back(), "release now");
    EXPECT_EQ(fakes.processExit.exitCode, 0);
    EXPECT_EQ(fakes.media.commands.size(), sent);
}

TEST_F(MainWindow, ADiscImageDroppedOnTheWindowGoesIntoThePlayer)
{
    ASSERT_TRUE(window.load());
    window.show();
    // The rows cover a remote address with a fitting ending, a local file with the wrong one, a
    // mixed drop with an upper-case ending, and a path with a blank. The file to be taken stands
    // last in its row, because the checks below use urls.back().
    const struct
    {
        QList<QUrl> urls;
        bool taken;
    } drops[] = {
        {{QUrl(QStringLiteral("https://example.org/a.cue"))}, false},
        {{QUrl::fromLocalFile(QStringLiteral("/music/notes.txt"))}, false},
        {{QUrl::fromLocalFile(QStringLiteral("/music/notes.txt")),
          QUrl::fromLocalFile(QStringLiteral("/music/Album.NRG"))},
         true},
        {{QUrl::fromLocalFile(QStringLiteral("/music/a b.toc"))}, true},
    };
    // Grows over the loop and is compared whole after each drop, so a refused drop that still
    // changed the disc would show up.
    std::vector<std::string> expected;
    for (const auto& drop : drops) {
        QMimeData data;
        data.setUrls(drop.urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        EXPECT_EQ(enter.isAccepted(), drop.taken) << drop.urls.back().toString().toStdString();
        // Sent even after a refused drag, so the drop handler has to check the files itself.
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &dropped);
        // Lets work that the drop has queued on the event loop run before the result is read.
        QCoreApplication::processEvents();
        if (drop.taken)
            expected.push_back(drop.urls.back().toLocalFile().toStdString());
        EXPECT_EQ(fakes.discChanger.changes, expected);
    }
}

} // namespace
