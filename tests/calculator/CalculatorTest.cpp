#include "calculator/Calculator.h"

#include "FakeDialogs.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// One key by its caption, as the keypad hands it over.
void press(Calculator& calculator, const QString& key)
{
    if (key == u"C")
        calculator.cancelKey();
    else if (key == u"CE")
        calculator.cancelEntryKey();
    else if (key == u".")
        calculator.pointKey();
    else if (key == u"%")
        calculator.percentKey();
    else if (key.size() == 1 && key[0].isDigit())
        calculator.digitKey(key);
    else
        calculator.operatorKey(key);
}

// Keys separated by blanks; a word of several digits is typed digit by digit.
QStringList keysOf(const QString& sequence)
{
    QStringList keys;
    for (const QString& word : sequence.split(u' ', Qt::SkipEmptyParts)) {
        const bool number = word.size() > 1 && word.front().isDigit();
        if (number)
            for (QChar digit : word)
                keys << QString(digit);
        else
            keys << word;
    }
    return keys;
}

struct Sequence
{
    const char* keys;
    const char* displays; // after each key, separated by blanks
    int boxAtKey = -1;    // the key that shows the division-by-zero box
};

class CalculatorTest : public ::testing::Test
{
protected:
    CalculatorTest() { calculator.setStartState(); }

    // Presses the keys one by one on a calculator in its start state (which
    // differs from the state C leaves: both operands unset rather than 0)
    // and checks the display after each, and that the division box comes at
    // exactly the given key, while the display still shows the entry.
    void run(const Sequence& row)
    {
        SCOPED_TRACE(row.keys);
        Calculator fresh{{dialogs}};
        fresh.setStartState();
        const QStringList keys = keysOf(QString::fromLatin1(row.keys));
        const QStringList displays =
            QString::fromLatin1(row.displays).split(u' ', Qt::SkipEmptyParts);
        ASSERT_EQ(keys.size(), displays.size());
        QString displayDuringBox;
        dialogs.onMessage = [&] { displayDuringBox = fresh.display(); };
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QString before = fresh.display();
            press(fresh, keys[i]);
            EXPECT_EQ(fresh.display(), displays[i])
                << "after key " << i + 1 << " (" << keys[i].toStdString() << ")";
            const bool boxExpected = i == row.boxAtKey;
            ASSERT_EQ(dialogs.messages.size(), boxExpected ? 1u : 0u) << "after key " << i + 1;
            if (boxExpected) {
                EXPECT_EQ(dialogs.messages[0].text, u"Can't divide by zero");
                EXPECT_EQ(dialogs.messages[0].title, u"Calculator");
                EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Exclamation);
                EXPECT_EQ(displayDuringBox, before);
                dialogs.messages.clear();
            }
        }
        dialogs.onMessage = nullptr;
    }

    void type(const QString& keys)
    {
        for (const QString& key : keysOf(keys))
            press(calculator, key);
    }

    FakeDialogs dialogs;
    Calculator calculator{{dialogs}};
};

TEST_F(CalculatorTest, EdgeCaseTable)
{
    const Sequence table[] = {
        {"1 2 . 5 + 3 = =", "1. 12. 12. 12.5 12.5 3. 15.5 15.5"},
        {"1 . 2 . 3", "1. 1. 1.2 1.2 1.23"},
        {"0 0 5", "0. 00. 005."},
        {"- 5 + 2 =", "-0. -5. -5. 2. -3"},
        {"- -", "-0. -0."},
        {"5 + - 3 =", "5. 5. - -3. 2"},
        {"5 + - . 5 =", "5. 5. - -0. -0.5 4.5"},
        {"5 + X 2 =", "5. 5. 5. 2. 10"},
        {"5 - . 5 =", "5. 5. 0. 0.5 4.5"},
        {"5 X 5 = 7 +", "5. 5. 5. 25 7. 7."},
        {"5 + 3 CE 4 =", "5. 5. 3. 0. 4. 9"},
        {"C + 5 =", "0. 0. 5. 5."},
        {"8 / 0 =", "8. 8. 0. 8.", 3},
        {"200 + 10 % =", "2. 20. 200. 200. 1. 10. 0.1 20"},
        {"50 % X 4 =", "5. 50. 0.5 0.5 4. 2"},
        {"1 / 3 =", "1. 1. 3. 0.333333333333333"},
        {"1 / 3 X 3 =", "1. 1. 3. 0.333333333333333 3. 1"},
        {"5 + 3 % 7 =", "5. 5. 3. 0.03 7. 7."},
        {"99999999 X 99999999 =",
         "9. 99. 999. 9999. 99999. 999999. 9999999. 99999999. 99999999. "
         "9. 99. 999. 9999. 99999. 999999. 9999999. 99999999. 9.9999998E+15"},
    };
    for (const Sequence& row : table)
        run(row);
}

TEST_F(CalculatorTest, WorkedSequences)
{
    const Sequence table[] = {
        // After the box the key goes on as the waiting operator.
        {"8 / 0 + 2 =", "8. 8. 0. 8. 2. 10", 3},
        {"5 / 0 . 0 0 0 =", "5. 5. 0. 0. 0.0 0.00 0.000 5.", 7},
        {"5 / - . =", "5. 5. - -0. 5.", 4},
        // A minus after an operator keeps the waiting operator; the one
        // after it copies the lone "-" as first operand, which adds as 0.
        {"5 + - X 3 =", "5. 5. - - -3. -3"},
        // After = without a new entry the result carries on.
        {"5 X 5 = - 3 =", "5. 5. 5. 25 25 3. 22"},
        // Addition works with the displayed digits of a running result.
        {"1 / 3 + 0 X 3 =", "1. 1. 3. 0.333333333333333 0. 0.333333333333333 3. 0.999999999999999"},
        {"2 + 3 = + 4 =", "2. 2. 3. 5 5 4. 9"},
        // Percent replaces the waiting operator; each press counts.
        {"5 + 3 % % =", "5. 5. 3. 0.03 0.0003 0.0003"},
        // Past a count of 2 nothing is computed until C.
        {"5 + 3 % 7 = 2 + C 2 + 3 =", "5. 5. 3. 0.03 7. 7. 2. 2. 0. 2. 2. 3. 5"},
    };
    for (const Sequence& row : table)
        run(row);
}

TEST_F(CalculatorTest, KeysMoveTheStateFields)
{
    type(QStringLiteral("5 +"));
    EXPECT_EQ(calculator.state().intOperandCount, 1);
    EXPECT_EQ(calculator.state().varLastKey, LastKey::OPS);
    EXPECT_EQ(calculator.state().varPendingOp, u"+");
    EXPECT_EQ(calculator.state().varFirstOperand, OperandValue(QStringLiteral("5.")));

    type(QStringLiteral("-"));
    EXPECT_EQ(calculator.state().varLastKey, LastKey::NEG);
    EXPECT_EQ(calculator.state().varPendingOp, u"+");

    type(QStringLiteral("3 ="));
    EXPECT_EQ(calculator.state().varSecondOperand, OperandValue(QStringLiteral("-3.")));
    EXPECT_EQ(calculator.state().varFirstOperand, OperandValue(2.0));
    EXPECT_EQ(calculator.state().varPendingOp, u"=");

    type(QStringLiteral("CE"));
    EXPECT_EQ(calculator.state().varLastKey, LastKey::CE);
    EXPECT_EQ(calculator.state().intOperandCount, 1);

    type(QStringLiteral("C"));
    const CalculatorState& s = calculator.state();
    EXPECT_EQ(s.varFirstOperand, OperandValue(0.0));
    EXPECT_EQ(s.varSecondOperand, OperandValue(0.0));
    EXPECT_FALSE(s.intPointTyped);
    EXPECT_EQ(s.intOperandCount, 0);
    EXPECT_EQ(s.varLastKey, LastKey::NONE);
    EXPECT_EQ(s.varPendingOp, u" ");
}

// The lone "-" of a negative entry without digits reads as 0 in every
// operation, as it does in addition.
TEST_F(CalculatorTest, LoneMinusReadsAsZero)
{
    const Sequence table[] = {
        {"5 X - - 2 =", "5. 5. - - -2. 0"},
        {"5 - - X 2 =", "5. 5. - - -2. 2"},
        {"5 / - X 4 =", "5. 5. - - -4. 0"},
        {"5 + - % =", "5. 5. - 0 0"},
    };
    for (const Sequence& row : table)
        run(row);
}

// Results beyond the double range show as Infinity, -Infinity or
// "Not a number", and those texts carry on through later keys.
TEST_F(CalculatorTest, ResultsOutsideTheDoubleRange)
{
    const QString nines(200, u'9');
    type(nines + QStringLiteral(" X ") + nines + QStringLiteral(" ="));
    EXPECT_EQ(calculator.display(), u"Infinity");
    type(QStringLiteral("+ 1 ="));
    EXPECT_EQ(calculator.display(), u"Infinity");
    type(QStringLiteral("- 1 ="));
    EXPECT_EQ(calculator.display(), u"Infinity");
    type(QStringLiteral("X 0 ="));
    EXPECT_EQ(calculator.display(), u"Not a number");
    type(QStringLiteral("+ 2 ="));
    EXPECT_EQ(calculator.display(), u"Not a number");

    type(QStringLiteral("C - ") + nines + QStringLiteral(" X ") + nines + QStringLiteral(" + 5 ="));
    EXPECT_EQ(calculator.display(), u"-Infinity");

    type(QStringLiteral("C ") + nines + nines + QStringLiteral(" %"));
    EXPECT_EQ(calculator.display(), u"Infinity");

    // Below the range a product becomes 0.
    type(QStringLiteral("C 5 X . ") + QString(400, u'0') + QStringLiteral("1 ="));
    EXPECT_EQ(calculator.display(), u"0");
    EXPECT_TRUE(dialogs.messages.empty());
}

// The exponent form starts below 0.0001, and its text reads back in the
// addition that goes through the display.
TEST_F(CalculatorTest, SmallResultsSwitchToTheExponentFormBelowOneTenThousandth)
{
    type(QStringLiteral("1 / 10000 ="));
    EXPECT_EQ(calculator.display(), u"0.0001");
    type(QStringLiteral("C 1 / 100000 ="));
    EXPECT_EQ(calculator.display(), u"1E-05");
    type(QStringLiteral("+ 1 ="));
    EXPECT_EQ(calculator.display(), u"1.00001");
}

// The count stops at its top instead of wrapping round to 1, where the
// next operator would compute again.
TEST_F(CalculatorTest, PercentCountDoesNotWrapRound)
{
    type(QStringLiteral("5 + 3"));
    for (int i = 0; i < 65536; ++i)
        calculator.percentKey();
    EXPECT_EQ(calculator.state().intOperandCount, 32767);
    type(QStringLiteral("7 ="));
    EXPECT_EQ(calculator.display(), u"7.");
}

TEST_F(CalculatorTest, LongEntriesKeepEveryDigit)
{
    const QString digits = QStringLiteral("1234567890").repeated(10);
    type(digits + QStringLiteral(" . 5"));
    EXPECT_EQ(calculator.display(), digits + QStringLiteral(".5"));
    type(QStringLiteral("="));
    EXPECT_EQ(calculator.display(), digits + QStringLiteral(".5"));
}

} // namespace
