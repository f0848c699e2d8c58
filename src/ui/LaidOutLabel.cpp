#include "ui/LaidOutLabel.h"

#include <QEvent>
#include <QPainter>
#include <QTextOption>
#include <QtMath>

void LaidOutLabel::changeEvent(QEvent* event)
{
    // A new font or style is seen by the next paint through the font it
    // compares; a new screen (its resolution) is not, so the layouts go.
    if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::StyleChange)
        m_lines.clear();
    QLabel::changeEvent(event);
}

bool LaidOutLabel::drawsPlainly() const
{
    const bool plain = textFormat() == Qt::PlainText ||
                       (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
    // QLabel lays out a text whose first strong letter is right-to-left in
    // that direction.
    return plain && !text().isRightToLeft() && pixmap().isNull() && !movie() &&
           picture().isNull() && !buddy() && isEnabled() && alignment() == Qt::AlignCenter &&
           indent() <= 0 && (indent() == 0 || frameWidth() == 0) &&
           layoutDirection() == Qt::LeftToRight &&
           !(textInteractionFlags() &
             (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable));
}

bool LaidOutLabel::layOut(qreal width)
{
    if (font() != m_font || width != m_width) {
        m_lines.clear();
        m_font = font();
        m_width = width;
    }
    const QStringList texts = text().split(QLatin1Char('\n'));
    m_lines.resize(texts.size());
    QTextOption option;
    option.setWrapMode(wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    option.setTextDirection(Qt::LeftToRight);
    bool fits = true;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        Line& line = m_lines[i];
        if (!line.layout || line.text != texts[i]) {
            line.text = texts[i];
            line.layout = std::make_unique<QTextLayout>(line.text, m_font, this);
            line.layout->setTextOption(option);
            line.layout->setCacheEnabled(true);
            line.layout->beginLayout();
            QTextLine first = line.layout->createLine();
            if (first.isValid())
                first.setLineWidth(width);
            // A second line is one QLabel would wrap onto.
            if (line.layout->createLine().isValid())
                fits = false;
            line.layout->endLayout();
        }
        if (line.layout->lineCount() != 1)
            fits = false;
    }
    return fits;
}

QRect LaidOutLabel::textArea() const
{
    QRect contents = contentsRect();
    contents.adjust(margin(), margin(), -margin(), -margin());
    return contents;
}

LaidOutLabel::Placement LaidOutLabel::place() const
{
    // The lines stand on whole pixels with the leading between them, the
    // block centred and clipped to the contents when it does not fit, as
    // QLabel sets them.
    const QRectF area(textArea());
    const qreal leading = QFontMetricsF(m_font, this).leading();
    qreal height = -leading;
    qreal widest = 0;
    std::vector<qreal> tops;
    tops.reserve(m_lines.size());
    for (const Line& line : m_lines) {
        height = qCeil(height + leading);
        tops.push_back(height);
        const QTextLine first = line.layout->lineAt(0);
        // Unrounded, where QTextLine::height() rounds up.
        height += first.ascent() + first.descent();
        widest = qMax(widest, first.naturalTextWidth());
    }
    const qreal top = area.y() + (area.height() - height) / 2;
    Placement placement;
    placement.clipped =
        !area.contains(QRectF(area.x() + (area.width() - widest) / 2, top, widest, height));
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const QTextLine line = m_lines[i].layout->lineAt(0);
        placement.origins.emplace_back(area.x() + (area.width() - line.horizontalAdvance()) / 2,
                                       top + tops[i]);
    }
    return placement;
}

void LaidOutLabel::paintEvent(QPaintEvent* event)
{
    if (!drawsPlainly() || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    if (!layOut(qMax<qreal>(0, textArea().width()))) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    const Placement placement = place();
    if (placement.clipped)
        painter.setClipRect(textArea(), Qt::IntersectClip);
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        m_lines[i].layout->lineAt(0).draw(&painter, placement.origins[i]);
}
