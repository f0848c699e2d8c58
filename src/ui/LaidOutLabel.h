#pragma once

#include <QLabel>
#include <QTextLayout>
#include <memory>
#include <vector>

// A label of plain text that keeps each line's layout from one paint to the
// next and lays out again only a line whose text changed, where QLabel lays
// out and shapes all of its text on every paint. It draws what QLabel draws:
// the lines one below the other, each centred, the block centred in the
// contents. Anything else a QLabel can show (rich text, a picture, another
// alignment, a line wider than the label, a disabled label, a mnemonic, a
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

    std::vector<Line> m_lines;
    QFont m_font;
    qreal m_width = -1;
    int m_dpi = 0;
};
