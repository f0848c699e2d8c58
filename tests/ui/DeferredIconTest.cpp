#include "ui/DeferredIconEngine.h"
#include "ui/DeferredIconStyle.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <gtest/gtest.h>
#include <memory>

namespace {

QIcon squareIcon(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

QImage imageOf(const QIcon& icon, int side)
{
    return icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(DeferredIconEngine, TheIconIsMadeOnceAndOnlyWhenItIsDrawn)
{
    int made = 0;
    QIcon icon(new DeferredIconEngine([&made] {
        ++made;
        return squareIcon(Qt::red);
    }));
    // Handing the icon on, copying it and asking whether it is null, as a
    // button does when it is given one, make nothing.
    const QIcon copy = icon;
    EXPECT_FALSE(icon.isNull());
    EXPECT_FALSE(copy.isNull());
    EXPECT_EQ(made, 0);

    const QImage image = imageOf(icon, 16);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(image.pixelColor(8, 8), QColor(Qt::red));

    QImage painted(16, 16, QImage::Format_ARGB32);
    painted.fill(Qt::transparent);
    QPainter painter(&painted);
    icon.paint(&painter, painted.rect());
    painter.end();
    EXPECT_EQ(painted.pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(icon.actualSize(QSize(32, 32)), QSize(16, 16));
    EXPECT_EQ(made, 1);
}

TEST(DeferredIconEngine, AnIconThatComesOutNullIsNull)
{
    QIcon icon(new DeferredIconEngine([] { return QIcon(); }));
    EXPECT_TRUE(icon.pixmap(QSize(16, 16)).isNull());
    EXPECT_TRUE(icon.isNull());
}

TEST(DeferredIconStyle, GivesTheWrappedStylesIcons)
{
    DeferredIconStyle style(QStringLiteral("Fusion"));
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(fusion, nullptr);
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_DialogOkButton}) {
        SCOPED_TRACE(static_cast<int>(which));
        const QImage expected = imageOf(fusion->standardIcon(which), 16);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(imageOf(style.standardIcon(which), 16), expected);
    }
}

} // namespace
