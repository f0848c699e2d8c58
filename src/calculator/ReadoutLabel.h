#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

// How a display text is drawn in a given width: in the design font when it
// fits; else in a smaller font, down to three fifths of the design size;
// past that, cut at the start behind an ellipsis, so the end of the entry,
// where the digits are typed, always stays in view.
struct ReadoutFit
{
    QFont font;
    QString shown;
};

ReadoutFit fitReadout(const QString& text, const QFont& designFont, int width);

// The calculator's one-line, right-aligned display. Entries have no length
// limit, so it draws its text as fitReadout() says. text() stays the whole
// display text, and with it the label's accessible name, so a screen reader
// always reads the full number.
class ReadoutLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ReadoutLabel(QWidget* parent = nullptr);

    // The width the text is drawn in, inside the border and its margin.
    int textWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textArea() const;
};
