// LaidOutLabel draws exactly what QLabel draws, for the texts a clock shows
// and for those it hands back to QLabel, also after its text or font changed
// since the last paint.

#include "ui/LaidOutLabel.h"

#include "QStringPrinter.h"

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QtMath>
#include <gtest/gtest.h>

namespace {

struct Look
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int pointSize = 24;
};

template <typename Label> void setUp(Label& label, const QString& text, const Look& look)
{
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPointSize(look.pointSize);
    font.setBold(look.bold);
    font.setItalic(look.italic);
    font.setUnderline(look.underline);
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    palette.setColor(QPalette::Window, QColor(0, 0, 128));
    label.setPalette(palette);
    label.setAutoFillBackground(true);
    label.setAlignment(Qt::AlignCenter);
    label.setWordWrap(true);
    label.setContentsMargins(0, 1, 0, 1);
    label.setFixedSize(297, 89);
    label.setText(text);
}

QImage pixels(QWidget& label)
{
    return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage asQLabelDraws(const QString& text, const Look& look)
{
    QLabel label;
    setUp(label, text, look);
    return pixels(label);
}

struct Case
{
    const char* name;
    QString text;
    Look look;
};

const Case Cases[] = {
    {"two lines", QStringLiteral("12/19/98\n5:25:00 PM"), {}},
    {"one line", QStringLiteral("5:25:00 PM"), {}},
    {"bold", QStringLiteral("12/19/98\n5:25:00 PM"), {true, false, false}},
    {"italic", QStringLiteral("12/19/98\n5:25:00 PM"), {false, true, false}},
    {"underlined", QStringLiteral("12/19/98\n5:25:00 PM"), {false, false, true}},
    {"all three", QStringLiteral("12/19/98\n11:59:59 PM"), {true, true, true}},
    // Taller than the label: clipped to its contents.
    {"three lines", QStringLiteral("12/19/98\n5:25:00\nPM"), {}},
    // Wider than the label: QLabel wraps it.
    {"too wide", QStringLiteral("Wednesday, 19 December 1998 17:25:00"), {}},
    {"rich text", QStringLiteral("<b>12/19/98</b>"), {}},
    // Laid out right to left, as the first strong letter (the Arabic PM) goes.
    {"right to left", QStringLiteral("19/12/98\n5:25:00 \u0645"), {}},
    {"empty", QString(), {}},
    {"small", QStringLiteral("12/19/98\n5:25:00 PM"), {false, false, false, 8}},
};

TEST(LaidOutLabel, DrawsWhatQLabelDraws)
{
    for (const Case& c : Cases) {
        LaidOutLabel label;
        setUp(label, c.text, c.look);
        EXPECT_EQ(pixels(label), asQLabelDraws(c.text, c.look)) << c.name;
    }
}

// Each size rounds the lines' heights and places differently; the larger
// ones no longer fit the label's height and are clipped.
TEST(LaidOutLabel, DrawsWhatQLabelDrawsAtEverySize)
{
    const QString text = QStringLiteral("12/19/98\n5:25:00 PM");
    for (int size = 6; size <= 36; ++size) {
        const Look look{false, false, false, size};
        LaidOutLabel label;
        setUp(label, text, look);
        EXPECT_EQ(pixels(label), asQLabelDraws(text, look)) << size << " pt";
    }
}

TEST(LaidOutLabel, DrawsANewTextOrFontAsQLabelDraws)
{
    const QString first = QStringLiteral("12/19/98\n5:25:00 PM");
    LaidOutLabel label;
    setUp(label, first, {});
    pixels(label);

    // The same date, a new time; then a new date as well.
    for (const QString& text :
         {QStringLiteral("12/19/98\n5:25:01 PM"), QStringLiteral("12/20/98\n5:25:01 PM"), first}) {
        label.setText(text);
        EXPECT_EQ(pixels(label), asQLabelDraws(text, {})) << text.toStdString();
    }
    const Look bold{true, false, false};
    setUp(label, first, bold);
    EXPECT_EQ(pixels(label), asQLabelDraws(first, bold));
}

// Painting a band of the label (as a repaint of part of it does) gives the
// band's pixels of the whole label, also where a line that is left out of
// the band lies just beside it, and for the styles that draw every line.
TEST(LaidOutLabel, PaintsAPartAsTheWholeShowsIt)
{
    const Case cases[] = {
        {"two lines", QStringLiteral("12/19/98\n5:25:00 PM"), {}},
        {"three lines", QStringLiteral("12/19/98\n5:25:00\nPM"), {}},
        {"descenders", QStringLiteral("gjpqy\nAbdfhkl"), {}},
        {"small", QStringLiteral("12/19/98\n5:25:00 PM"), {false, false, false, 8}},
        {"large", QStringLiteral("12/19/98\n5:25:00 PM"), {false, false, false, 30}},
        {"all three", QStringLiteral("12/19/98\n11:59:59 PM"), {true, true, true}},
    };
    for (const Case& c : cases) {
        LaidOutLabel label;
        setUp(label, c.text, c.look);
        const QImage whole = pixels(label);
        const qreal ratio = label.devicePixelRatioF();
        for (int top = 0; top < label.height(); top += 2) {
            const QRect band(0, top, label.width(), 2);
            QImage painted(whole.size(), whole.format());
            painted.setDevicePixelRatio(ratio);
            painted.fill(Qt::magenta);
            label.render(&painted, band.topLeft(), QRegion(band));
            // The rows of device pixels that lie wholly in the band.
            const int first = qCeil(top * ratio);
            const QRect rows(0, first, whole.width(), qFloor((top + 2) * ratio) - first);
            EXPECT_EQ(painted.copy(rows), whole.copy(rows)) << c.name << ", rows from " << top;
        }
    }
}

} // namespace
