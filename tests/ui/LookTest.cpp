#include "ui/Look.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

// A design font is given the installed face Qt itself would draw the design
// name in (through the substitutions the program installs), so the text looks
// the same; only the search for the missing family is saved.
TEST(LookFonts, ADesignFontIsDrawnInTheFaceQtWouldPickForItsName)
{
    struct Case
    {
        const char* family;
        double points;
        bool bold;
    };
    const Case cases[] = {
        {"MS Sans Serif", 8.25, false}, {"MS Sans Serif", 9.75, true}, {"Comic Sans MS", 24, false},
        {"Comic Sans MS", 14.25, true}, {"Arial", 18, true},           {"Courier New", 9.75, false},
    };
    const QStringList installed = QFontDatabase::families();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        QFont byName{QString::fromLatin1(c.family)};
        byName.setPointSizeF(c.points);
        byName.setBold(c.bold);
        const QFont designed = look::font(QString::fromLatin1(c.family), c.points, c.bold);
        // The test machine has the substitutes, so the face is named directly.
        EXPECT_TRUE(installed.contains(designed.family(), Qt::CaseInsensitive))
            << designed.family().toStdString();
        EXPECT_EQ(QFontInfo(designed).family(), QFontInfo(byName).family());
        EXPECT_EQ(QFontInfo(designed).styleName(), QFontInfo(byName).styleName());
        EXPECT_EQ(QFontInfo(designed).pixelSize(), QFontInfo(byName).pixelSize());
        EXPECT_EQ(designed.pointSizeF(), c.points);
        EXPECT_EQ(designed.bold(), c.bold);
    }
}

TEST(LookFonts, AnInstalledFamilyIsKeptAndAnUnknownOneWithoutSubstitutesToo)
{
    const QStringList installed = QFontDatabase::families();
    ASSERT_FALSE(installed.isEmpty());
    EXPECT_EQ(look::font(installed.first(), 10).family(), installed.first());
    const QString unknown = QStringLiteral("Quillbay Test Face That Is Not Installed");
    ASSERT_FALSE(installed.contains(unknown, Qt::CaseInsensitive));
    EXPECT_EQ(look::font(unknown, 10).family(), unknown);
}

} // namespace
