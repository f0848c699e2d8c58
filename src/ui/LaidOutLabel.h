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
    void changeEvent(QEvent* event) override;

private:
    struct Line
    {
        QString text;
        std::unique_ptr<QTextLayout> layout;
    };

    // Where each line is drawn in the label.
    struct Placement
    {
        std::vector<QPointF> origins;
        bool clipped = false;
    };

    bool drawsPlainly() const;
    QRect textArea() const;
    // Brings the lines up to the label's text and font; false when one of
    // them does not fit on one line of the given width.
    bool layOut(qreal width);
    Placement place() const;

    std::vector<Line> m_lines;
    QFont m_font;
    qreal m_width = -1;
};
