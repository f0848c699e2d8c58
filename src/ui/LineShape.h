#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

// A straight line drawn on its parent between two points of the parent's
// surface, as a design-time line control is.
class LineShape : public QWidget
{
public:
    LineShape(QWidget* parent, QPoint from, QPoint to, const QColor& color, int thickness);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint m_from;
    QPoint m_to;
    QColor m_color;
    int m_thickness;
};
