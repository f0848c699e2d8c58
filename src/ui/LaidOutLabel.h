#pragma once

#include <QLabel>
#include <QTextLayout>
#include <memory>
#include <optional>
#include <vector>

// A label of plain text that keeps each line's layout from one paint to the
// next and lays out again only a line whose text changed, where QLabel lays
// out and shapes all of its text on every paint. It draws what QLabel draws:
// the lines one below the other, each centred, the block centred in the
// contents. A line none of whose pixels fall in the part being painted (the
// date above a clock's new time) is not drawn. Anything else a QLabel can show (rich text, a
// picture, another alignment, a line wider than the label, a disabled label, a mnemonic, a
// right-to-left text) is drawn by QLabel itself.
class LaidOutLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Line
    {
        QString text;
        std::unique_ptr<QTextLayout> layout;
        // Where its glyphs' pixels may fall, from the line's position; found
        // when first asked, as a line is left out of a paint only by it.
        std::optional<QRectF> ink;
    };

    // Where the lines are drawn in the label: each from its own left, the
    // block from one top.
    struct Placement
    {
        std::vector<qreal> lefts;
        qreal top = 0;
        bool clipped = false;
    };

    bool drawsPlainly() const;
    QRect textArea() const;
    // Brings the lines up to the label's text and font; false when one of
    // them does not fit on one line of the given width.
    bool layOut(qreal width);
    // Positions the lines in the block and places the block.
    Placement place();
    // Whether drawing the line at a place may change a pixel of the part
    // of the label being painted.
    bool reaches(Line& line, const QPointF& at, const QRect& painted) const;

    std::vector<Line> m_lines;
    QFont m_font;
    qreal m_width = -1;
    int m_dpi = 0;
};
