#include "platform/linux/QtDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Shown
{
    bool visible = false;
    QWidget* parent = nullptr;
};

TEST(QtDialogs, BoxesBelongToTheWindowOnlyWhileItIsSeen)
{
    enum class State
    {
        Shown,
        Minimized,
        Hidden
    };
    for (State state : {State::Shown, State::Minimized, State::Hidden}) {
        SCOPED_TRACE(static_cast<int>(state));
        QWidget window;
        if (state != State::Hidden)
            window.show();
        if (state == State::Minimized)
            window.setWindowState(Qt::WindowMinimized);
        QtDialogs dialogs;
        dialogs.setParentWindow(&window);
        QWidget* const expectedParent = state == State::Shown ? &window : nullptr;

        Shown shown;
        QTimer::singleShot(0, [&shown] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = {box->isVisible(), box->parentWidget()};
            box->reject();
        });
        dialogs.message(QStringLiteral("text"), QStringLiteral("Quillbay"), Dialogs::Icon::None);
        EXPECT_TRUE(shown.visible);
        EXPECT_EQ(shown.parent, expectedParent);

        shown = {};
        QTimer::singleShot(0, [&shown] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = {box->isVisible(), box->parentWidget()};
            box->reject();
        });
        EXPECT_EQ(dialogs.input(QStringLiteral("prompt"), QStringLiteral("title"),
                                QStringLiteral("default")),
                  QString());
        EXPECT_TRUE(shown.visible);
        EXPECT_EQ(shown.parent, expectedParent);
    }
}

// A box about another window belongs to that window, and never to the main
// window, which would then come up over the window the box is about.
TEST(QtDialogs, ABoxWithAnOwnerBelongsToItWhileItIsSeenAndNeverToTheMainWindow)
{
    QWidget main;
    main.show();
    QWidget other;
    QtDialogs dialogs;
    dialogs.setParentWindow(&main);
    for (const bool otherShown : {true, false}) {
        SCOPED_TRACE(otherShown);
        other.setVisible(otherShown);
        QWidget* parent = &main;
        QTimer::singleShot(0, [&parent] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            parent = box->parentWidget();
            box->reject();
        });
        dialogs.message(QStringLiteral("text"), QStringLiteral("Quillbay"), Dialogs::Icon::None,
                        &other);
        EXPECT_EQ(parent, otherShown ? &other : nullptr);
    }
}

TEST(QtDialogs, MessagesShowMarkupAsPlainText)
{
    QtDialogs dialogs;
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        format = box->textFormat();
        text = box->text();
        box->reject();
    });
    const QString folder = QStringLiteral("The folder \"<b>x</b>\" cannot be opened.");
    dialogs.message(folder, QStringLiteral("Quillbay"), Dialogs::Icon::None);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(text, folder);
}

} // namespace
