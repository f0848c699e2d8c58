#include "ui/LaidOutLabel.h"

#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>
#include <QTextOption>
#include <QtMath>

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
    // The layouts hold glyphs of the font at the screen's resolution.
    if (font() != m_font || width != m_width || logicalDpiY() != m_dpi) {
        m_lines.clear();
        m_font = font();
        m_width = width;
        m_dpi = logicalDpiY();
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

LaidOutLabel::Placement LaidOutLabel::place()
{
    // The lines stand on whole pixels with the leading between them, the
    // block centred and clipped to the contents when it does not fit, as
    // QLabel sets them. A line's place within the block is its position,
    // the block's place is where it is drawn: the two are rounded to the
    // layout's fixed point apart, as QLabel rounds them.
    const QRectF area(textArea());
    const qreal leading = QFontMetricsF(m_font, this).leading();
    qreal height = -leading;
    qreal widest = 0;
    for (const Line& line : m_lines) {
        QTextLine first = line.layout->lineAt(0);
        height = qCeil(height + leading);
        first.setPosition(QPointF(0, height));
        // Unrounded, where QTextLine::height() rounds up.
        height += first.ascent() + first.descent();
        widest = qMax(widest, first.naturalTextWidth());
    }
    Placement placement;
    placement.top = area.y() + (area.height() - height) / 2;
    placement.clipped = !area.contains(
        QRectF(area.x() + (area.width() - widest) / 2, placement.top, widest, height));
    for (const Line& line : m_lines)
        placement.lefts.push_back(area.x() +
                                  (area.width() - line.layout->lineAt(0).horizontalAdvance()) / 2);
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
    const QRect painted = event->rect();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const QPointF at(placement.lefts[i], placement.top);
        if (reaches(m_lines[i], at, painted))
            m_lines[i].layout->lineAt(0).draw(&painter, at);
    }
}

bool LaidOutLabel::reaches(Line& line, const QPointF& at, const QRect& painted) const
{
    // A line that lies within the part painted is drawn without asking
    // further (the changed line of a clock is one).
    const QTextLine first = line.layout->lineAt(0);
    const QRectF box = first.naturalTextRect().translated(at);
    if (QRectF(painted).contains(box))
        return true;
    // Lines and marks drawn beside the glyphs are not measured: such a line
    // is always drawn.
    if (m_font.underline() || m_font.overline() || m_font.strikeOut() || m_font.bold() ||
        m_font.italic())
        return true;
    if (!line.ink) {
        // Each glyph's box as its font gives it (a run's own box is the
        // line's height, not its glyphs').
        QRectF ink;
        for (const QGlyphRun& run : first.glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
                ink |= font.boundingRect(glyphs[i]).translated(positions[i]);
        }
        // The boxes are the outlines'; a glyph's pixels are those of its
        // outline as it falls on the pixel grid, a pixel wider on each side
        // at most. Two keep it safe. The box is kept from the line's own
        // position, which the next placing may move.
        line.ink = ink.adjusted(-2, -2, 2, 2).translated(-first.position());
    }
    return QRectF(painted).intersects(line.ink->translated(at + first.position()));
}
