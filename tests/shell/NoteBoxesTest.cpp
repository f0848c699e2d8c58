#include "ShownMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct NoteBoxes : ShownMainWindow
{
    QLineEdit* box(int i) const { return window.controls().noteBoxes[i]; }
};

TEST_F(NoteBoxes, EditableSingleLineBoldAndEmptyAtStart)
{
    const QPalette standard = QApplication::palette(box(0));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(box(i)->objectName(), QStringLiteral("Text%1").arg(i + 1));
        EXPECT_TRUE(box(i)->text().isEmpty());
        EXPECT_FALSE(box(i)->isReadOnly());
        EXPECT_TRUE(box(i)->isEnabled());
        // The design's MS Sans Serif, in the face Qt would draw that name in.
        EXPECT_EQ(QFontInfo(box(i)->font()).family(),
                  QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family());
        EXPECT_DOUBLE_EQ(box(i)->font().pointSizeF(), 9.75);
        EXPECT_TRUE(box(i)->font().bold());
        // The system's own text box colours, not the navy of the surface.
        EXPECT_EQ(box(i)->palette().color(QPalette::Base), standard.color(QPalette::Base));
        EXPECT_EQ(box(i)->palette().color(QPalette::Text), standard.color(QPalette::Text));
    }
}

TEST_F(NoteBoxes, TypingStopsAtThirtyCharacters)
{
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        QTest::keyClicks(box(i), QStringLiteral("buy milk, call the plumber, return the books"));
        EXPECT_EQ(box(i)->text(), QStringLiteral("buy milk, call the plumber, re"));
        QTest::keyClick(box(i), Qt::Key_Backspace);
        QTest::keyClicks(box(i), QStringLiteral("xyz"));
        EXPECT_EQ(box(i)->text(), QStringLiteral("buy milk, call the plumber, rx"));
    }
}

TEST_F(NoteBoxes, TextStaysThroughEveryWindowCommand)
{
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"hide to the tray and back",
         [&] {
             window.controls().shrink->trigger();
             ASSERT_FALSE(window.isVisible());
             fakes.tray.activity();
         }},
        {"screen saver and back",
         [&] {
             window.controls().saver->trigger();
             fakes.tray.activity();
         }},
        {"minimize and restore",
         [&] {
             window.setWindowState(Qt::WindowMinimized);
             window.setWindowState(Qt::WindowNoState);
         }},
        {"about and help opened and closed",
         [&] {
             window.controls().about->trigger();
             window.controls().help->trigger();
             for (QWidget* w : QApplication::topLevelWidgets())
                 if (w != &window && w->isVisible())
                     w->close();
             discardClosedWindows();
         }},
    };
    for (int i = 0; i < 5; ++i)
        QTest::keyClicks(box(i), QStringLiteral("note %1").arg(i + 1));
    for (const auto& [what, action] : actions) {
        SCOPED_TRACE(what);
        action();
        EXPECT_TRUE(window.isVisible());
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(box(i)->text(), QStringLiteral("note %1").arg(i + 1));
    }
    EXPECT_FALSE(fakes.processExit.exitCode.has_value());
}

} // namespace
