/*
 * Drives the calculator through the keypad buttons of the real main window and reads the result
 * from its Readout label, so the wiring between buttons, calculator and label is tested along with
 * the arithmetic. The fixture starts and shows the window on fake services and maps each key's
 * caption to its button; click() looks keys up there. Message boxes go to the fake dialogs, which
 * record them and call onMessage.
 */
#include "FakePlatform.h"
#include "app/frmmain.h"
#include "calculator/ReadoutLabel.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

// The real main window after its start-up, on fake platform services.
class KeypadTest : public ::testing::Test
{
protected:
    KeypadTest()
    {
        window.load();
        window.show();
        const MainControls& c = window.controls();
        for (int d = 0; d < 10; ++d)
            keys[QString::number(d)] = c.Number[d];
        for (QPushButton* op : c.Operator)
            keys[op->text()] = op;
        keys[QStringLiteral(".")] = c.Decimal;
        keys[QStringLiteral("%")] = c.Percent;
        keys[QStringLiteral("CE")] = c.CancelEntry;
        keys[QStringLiteral("C")] = c.Cancel;
    }

    QLabel* readout() const { return window.controls().Readout; }

    // at() throws for a caption that is not in the map, so a mistyped key fails the test and does
    // not add a null button, as operator[] would.
    void click(const QString& key)
    {
        QPushButton* button = keys.at(key);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    FakePlatform fakes;
    FakeDialogs& dialogs = fakes.dialogs;
    Platform platform = fakes.platform();
    frmmain window{platform};
    std::map<QString, QPushButton*> keys;
};

TEST_F(KeypadTest, ClickingTheKeysDrivesTheDisplay)
{
    EXPECT_EQ(readout()->text(), u"0.");
    // X first finishes -12.5 + 3 = -9.5; 2 and % make 0.02, and = gives -9.5 * 0.02 = -0.19. CE
    // drops the 4 but keeps the division waiting, so 2 and = give -0.19 / 2 = -0.095.
    const std::pair<const char*, const char*> steps[] = {
        {"-", "-0."}, {"1", "-1."},  {"2", "-12."}, {".", "-12."},   {"5", "-12.5"}, {"+", "-12.5"},
        {"3", "3."},  {"X", "-9.5"}, {"2", "2."},   {"%", "0.02"},   {"=", "-0.19"}, {"/", "-0.19"},
        {"4", "4."},  {"CE", "0."},  {"2", "2."},   {"=", "-0.095"}, {"C", "0."},
    };
    for (const auto& [key, shown] : steps) {
        click(QString::fromLatin1(key));
        EXPECT_EQ(readout()->text(), QString::fromLatin1(shown)) << "after " << key;
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(KeypadTest, DivisionByZeroShowsTheBoxWhileTheEntryIsShown)
{
    QString shownDuringBox;
    // Called while the box would be open, when the divisor 0 must still be on display; the 8 comes
    // back afterwards.
    dialogs.onMessage = [&] { shownDuringBox = readout()->text(); };
    for (const char* key : {"8", "/", "0", "="})
        click(QString::fromLatin1(key));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, u"Can't divide by zero");
    EXPECT_EQ(dialogs.messages[0].title, u"Calculator");
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Exclamation);
    EXPECT_EQ(shownDuringBox, u"0.");
    EXPECT_EQ(readout()->text(), u"8.");
}

// The keys are buttons only: typed characters do nothing, while the
// focused key answers the platform's activation key.
TEST_F(KeypadTest, KeysWorkAsButtonsOnly)
{
    QPushButton* seven = keys.at(QStringLiteral("7"));
    seven->setFocus();
    QTest::keyClicks(seven, QStringLiteral("5+5="));
    QTest::keyClick(seven, Qt::Key_Enter);
    EXPECT_EQ(readout()->text(), u"0.");
    QTest::keyClick(seven, Qt::Key_Space);
    EXPECT_EQ(readout()->text(), u"7.");
}

// Tab runs through the keys row by row, left to right, from 7 to %.
TEST_F(KeypadTest, TabOrderRunsRowByRow)
{
    const QString expected = QStringLiteral("7 8 9 C CE 4 5 6 + - 1 2 3 X / 0 . = %");
    QStringList order;
    QWidget* w = keys.at(QStringLiteral("7"));
    // Collects as many tab stops as there are keys, 20 in all. A foreign tab stop between the keys
    // would be listed too and push the last key out, so the comparison fails.
    while (order.size() < qsizetype(keys.size())) {
        if (w->focusPolicy() & Qt::TabFocus) {
            auto* key = qobject_cast<QPushButton*>(w);
            order << (key ? key->text() : w->objectName());
        }
        w = w->nextInFocusChain();
    }
    EXPECT_EQ(order.join(u' ').toStdString(), expected.toStdString());
}

// A long entry stays whole in the label's text, so a screen reader reads
// all of it, and the drawn text ends with the last digit typed.
TEST_F(KeypadTest, LongEntryShowsItsEnd)
{
    QString entry;
    for (int i = 0; i < 40; ++i) {
        // Gives 3 0 7 4 1 8 5 2 9 6 and then repeats, so neighbouring digits differ and a cut at
        // the wrong place shows.
        const QString digit = QString::number((i * 7 + 3) % 10);
        click(digit);
        entry += digit;
    }
    EXPECT_EQ(readout()->text(), entry + u'.');
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(readout());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), entry + u'.');

    auto* label = qobject_cast<ReadoutLabel*>(readout());
    ASSERT_NE(label, nullptr);
    const ReadoutFit fit = fitReadout(label->text(), label->font(), label->textWidth());
    EXPECT_TRUE(fit.shown.endsWith(entry.right(8) + u'.')) << fit.shown.toStdString();
}

} // namespace
