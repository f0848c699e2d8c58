#include "calculator/ReadoutLabel.h"

#include "ui/Look.h"

#include <QAccessible>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

class ReadoutFitTest : public ::testing::Test
{
protected:
    QFont design = look::font(QStringLiteral("Comic Sans MS"), 14.25, true);
    int width = 160;

    int advance(const ReadoutFit& fit) const
    {
        return QFontMetrics(fit.font).horizontalAdvance(fit.shown);
    }
};

TEST_F(ReadoutFitTest, ShortTextKeepsTheDesignFont)
{
    const ReadoutFit fit = fitReadout(QStringLiteral("12.5"), design, width);
    EXPECT_EQ(fit.shown, u"12.5");
    EXPECT_EQ(fit.font.pointSizeF(), design.pointSizeF());
}

TEST_F(ReadoutFitTest, WiderTextShrinksTheFontAndStaysWhole)
{
    const QString text = QStringLiteral("-0.333333333333333");
    ASSERT_GT(QFontMetrics(design).horizontalAdvance(text), width) << "the case needs a wide text";
    const ReadoutFit fit = fitReadout(text, design, width);
    EXPECT_EQ(fit.shown, text);
    EXPECT_LT(fit.font.pointSizeF(), design.pointSizeF());
    EXPECT_GE(fit.font.pointSizeF(), design.pointSizeF() * 0.6);
    EXPECT_LE(advance(fit), width);
}

TEST_F(ReadoutFitTest, LongEntryKeepsItsEndInViewBehindAnEllipsis)
{
    const QString text = QStringLiteral("1234567890").repeated(6) + u'.';
    const ReadoutFit fit = fitReadout(text, design, width);
    EXPECT_TRUE(fit.shown.startsWith(QChar(0x2026))) << fit.shown.toStdString();
    EXPECT_TRUE(text.endsWith(fit.shown.mid(1)));
    EXPECT_GT(fit.shown.size(), 10);
    EXPECT_LE(advance(fit), width);
}

TEST(ReadoutLabel, AccessibleNameIsTheWholeText)
{
    ReadoutLabel label;
    label.setAccessibleDescription(QStringLiteral("Calculator display"));
    const QString text = QStringLiteral("9876543210").repeated(5) + u'.';
    label.setText(text);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&label);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), text);
    EXPECT_EQ(accessible->text(QAccessible::Description), u"Calculator display");
}

} // namespace
