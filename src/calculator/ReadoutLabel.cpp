#include "calculator/ReadoutLabel.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr double SmallestScale = 0.6;
constexpr double Step = 0.75; // points

} // namespace

ReadoutFit fitReadout(const QString& text, const QFont& designFont, int width)
{
    const double designSize = designFont.pointSizeF();
    QFont font = designFont;
    for (double size = designSize; size >= designSize * SmallestScale; size -= Step) {
        font.setPointSizeF(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            return {font, text};
    }
    font.setPointSizeF(designSize * SmallestScale);
    return {font, QFontMetrics(font).elidedText(text, Qt::ElideLeft, width)};
}

ReadoutLabel::ReadoutLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QRect ReadoutLabel::textArea() const
{
    // The same margin QLabel keeps inside a border.
    const int margin = fontMetrics().horizontalAdvance(u'x') / 2;
    return contentsRect().adjusted(margin, 0, -margin, 0);
}

int ReadoutLabel::textWidth() const
{
    return textArea().width();
}

void ReadoutLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = textArea();
    const ReadoutFit fit = fitReadout(text(), font(), area.width());
    painter.setFont(fit.font);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, int(alignment()), fit.shown);
}
