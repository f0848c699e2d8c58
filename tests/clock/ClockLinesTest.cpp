#include "clock/ClockLines.h"

#include "QStringPrinter.h"
#include "clock/ClockLayout.h"
#include "ui/Look.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {

const QLocale Us(QStringLiteral("en_US"));
const QLocale German(QStringLiteral("de_DE"));

// The line count of each text of a table at one font and width; texts that
// differ only in their digits must all get the same one.
std::vector<int> lineCounts(const std::vector<QString>& texts, const QFont& font, int width,
                            const QLocale& locale)
{
    std::vector<int> counts;
    for (const QString& text : texts)
        counts.push_back(clocklines::laidOut(text, font, width, locale).count(QLatin1Char('\n')) +
                         1);
    return counts;
}

TEST(ClockLines, TheLineCountDoesNotChangeWithTheTime)
{
    const QFont font = look::font(QStringLiteral("Comic Sans MS"), 24);
    const QFontMetricsF metrics(font);
    const std::vector<QString> times{
        QStringLiteral("11.11.11 11:11:11"), QStringLiteral("21.12.26 17:25:00"),
        QStringLiteral("28.08.28 08:08:08"), QStringLiteral("01.01.27 00:00:01")};
    // Widths where the narrowest text of the table fits and wider ones would not.
    const auto narrowest = static_cast<int>(metrics.horizontalAdvance(times[0]));
    ASSERT_GT(metrics.horizontalAdvance(times[2]), narrowest + 8) << "the digits differ in width";
    for (int width : {narrowest, narrowest + 3, narrowest + 8}) {
        const std::vector<int> counts = lineCounts(times, font, width, German);
        EXPECT_EQ(counts, std::vector<int>(times.size(), counts.front())) << width;
    }
    // Wide enough for the widest form of each, every one stays on one line.
    QString widest = times[0];
    widest.fill(QLatin1Char('0'));
    const int roomy = static_cast<int>(metrics.horizontalAdvance(widest) * 2);
    EXPECT_EQ(lineCounts(times, font, roomy, German), std::vector<int>(times.size(), 1));
}

TEST(ClockLines, TwoLinesPutTheTimeUnderTheDate)
{
    const QFont font = look::font(QStringLiteral("Comic Sans MS"), 24);
    EXPECT_EQ(clocklines::laidOut(QStringLiteral("12/19/98 5:25:00 PM"), font, 100, Us),
              QStringLiteral("12/19/98\n5:25:00 PM"));
    EXPECT_EQ(clocklines::laidOut(QStringLiteral("21.12.26 17:25:00"), font, 100, German),
              QStringLiteral("21.12.26\n17:25:00"));
    // AM and PM count as the wider of the two whichever is shown.
    const std::vector<QString> halves{QStringLiteral("1/1/11 1:11:11 AM"),
                                      QStringLiteral("1/1/11 1:11:11 PM")};
    const QFontMetricsF metrics(font);
    const int between = static_cast<int>(
        (metrics.horizontalAdvance(halves[0]) + metrics.horizontalAdvance(halves[1])) / 2);
    const std::vector<int> counts = lineCounts(halves, font, between, Us);
    EXPECT_EQ(counts[0], counts[1]);
    // Midnight shows the date alone, on its one line.
    EXPECT_EQ(clocklines::laidOut(QStringLiteral("12/19/98"), font, 10, Us),
              QStringLiteral("12/19/98"));
}

// A layout kept from one text to the next breaks every text as measuring it
// afresh does, whether the seconds, the shape of the text, the width or the
// font changed since the last one.
TEST(ClockLayout, EachTextIsLaidOutAsMeasuringItAfreshWould)
{
    const QFont regular = look::font(QStringLiteral("Comic Sans MS"), 24);
    QFont small = regular;
    small.setPointSize(8);
    const QString longest = QStringLiteral("12/19/98 12:25:00 PM");
    const int fits = static_cast<int>(QFontMetricsF(regular).horizontalAdvance(longest)) + 40;
    const int fitsSmall = static_cast<int>(QFontMetricsF(small).horizontalAdvance(longest)) + 20;
    struct Step
    {
        QString text;
        const QFont& font;
        int width;
    };
    const std::vector<Step> steps{
        {QStringLiteral("12/19/98 5:25:00 PM"), regular, 100},  // two lines
        {QStringLiteral("12/19/98 5:25:01 PM"), regular, 100},  // the next second
        {QStringLiteral("12/19/98 5:25:01 PM"), regular, fits}, // wider: one line
        {QStringLiteral("12/19/98 5:25:02 PM"), regular, fits},
        {QStringLiteral("12/19/98 5:25:02 PM"), regular, 100},        // narrower again
        {QStringLiteral("12/20/98"), regular, 100},                   // midnight: the date alone
        {QStringLiteral("12/20/98 12:00:01 AM"), regular, 100},       // a time again, AM
        {QStringLiteral("12/20/98 12:00:02 AM"), small, fitsSmall},   // a smaller font fits
        {QStringLiteral("12/20/98 12:00:03 AM"), regular, fitsSmall}, // the font back
    };
    ClockLayout layout(Us);
    std::vector<int> lines;
    for (const Step& step : steps) {
        const QString fresh = clocklines::laidOut(step.text, step.font, step.width, Us);
        EXPECT_EQ(layout.laidOut(step.text, step.font, step.width), fresh)
            << step.text.toStdString();
        lines.push_back(fresh.count(QLatin1Char('\n')) + 1);
    }
    // The table goes both ways across the break.
    EXPECT_EQ(lines, std::vector<int>({2, 2, 1, 1, 2, 1, 2, 1, 2}));
}

} // namespace
