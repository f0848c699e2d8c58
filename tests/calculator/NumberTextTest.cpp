/*
 * Checks the conversion between a double and the calculator's display text in both directions.
 * format() writes a value; readWhole() accepts a text as a whole or returns an empty optional;
 * readLeading() takes the number at the start and gives 0 if there is none. The last test sends
 * values through all three.
 */
#include "calculator/NumberText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct FormatCase
{
    double value;
    const char* text;
};

TEST(NumberText, WritesFifteenSignificantDigitsInTheShortestForm)
{
    // Fifteen significant digits decide the form: 999999999999999 still fits, while 1e15 would
    // need a sixteenth and switches to the exponent. Small values switch below 0.0001, and
    // negative zero loses its sign.
    const FormatCase cases[] = {
        {8, "8"},
        {12.5, "12.5"},
        {0.25, "0.25"},
        {-0.25, "-0.25"},
        {-3, "-3"},
        {-0.0, "0"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456789012345.6, "123456789012346"},
        {999999999999999, "999999999999999"},
        {1e15, "1E+15"},
        {9999999800000001.0, "9.9999998E+15"},
        {-2.5e20, "-2.5E+20"},
        {1e100, "1E+100"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00009, "9E-05"},
        {1e-300, "1E-300"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {std::nan(""), "Not a number"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(numbertext::format(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(NumberText, ReadsWholeTextsOfTheDisplay)
{
    EXPECT_EQ(numbertext::readWhole(u"12."), 12.0);
    EXPECT_EQ(numbertext::readWhole(u"-0.5"), -0.5);
    EXPECT_EQ(numbertext::readWhole(u"005."), 5.0);
    EXPECT_EQ(numbertext::readWhole(u"0.000"), 0.0);
    EXPECT_EQ(numbertext::readWhole(u"9.9999998E+15"), 9999999800000000.0);
    EXPECT_EQ(numbertext::readWhole(u"1E-05"), 1e-5);
    EXPECT_EQ(numbertext::readWhole(u"-Infinity"), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(numbertext::readWhole(u"Not a number").value()));

    for (const char16_t* invalid : {u"-", u".", u"", u"1.2.3", u"5-", u"1E", u"+5", u" 5"})
        EXPECT_FALSE(numbertext::readWhole(invalid).has_value())
            << QString::fromUtf16(invalid).toStdString();
}

TEST(NumberText, ReadsTheLeadingNumberAndStopsAtTheFirstOtherCharacter)
{
    EXPECT_EQ(numbertext::readLeading(u"-"), 0.0);
    EXPECT_EQ(numbertext::readLeading(u""), 0.0);
    EXPECT_EQ(numbertext::readLeading(u"-3."), -3.0);
    EXPECT_EQ(numbertext::readLeading(u"1.5.7"), 1.5);
    EXPECT_EQ(numbertext::readLeading(u"2E+3x"), 2000.0);
    // An E with no digits after it is not an exponent, so reading stops before it.
    EXPECT_EQ(numbertext::readLeading(u"2Ex"), 2.0);
    EXPECT_EQ(numbertext::readLeading(u"Infinity"), std::numeric_limits<double>::infinity());
}

TEST(NumberText, OutOfRangeEntriesReadAsInfinityOrZero)
{
    // 400 digits exceed the largest double, about 1.8E+308; the small value below, 1E-401, lies
    // under the smallest one and becomes 0.
    const QString huge = QString(400, u'9') + u'.';
    EXPECT_EQ(numbertext::readWhole(huge), std::numeric_limits<double>::infinity());
    EXPECT_EQ(numbertext::readLeading(QStringLiteral("-") + huge),
              -std::numeric_limits<double>::infinity());
    const QString tiny = QStringLiteral("0.") + QString(400, u'0') + u'1';
    EXPECT_EQ(numbertext::readWhole(tiny), 0.0);
}

TEST(NumberText, EveryWrittenNumberReadsBackToItsDisplayedValue)
{
    for (double value : {1.0 / 3, -2.0 / 7, 1e15, 9999999800000001.0, 0.00009, 1e-300, 4.5}) {
        const QString text = numbertext::format(value);
        const auto back = numbertext::readWhole(text);
        ASSERT_TRUE(back.has_value()) << text.toStdString();
        // Texts are compared, not the original doubles: 15 digits do not restore 1.0 / 3 exactly,
        // and 9999999800000001 comes back as 9999999800000000. What must hold is that writing the
        // value again gives the same text.
        EXPECT_EQ(numbertext::format(*back), text);
        EXPECT_EQ(numbertext::readLeading(text), *back);
    }
}

} // namespace
