#include "ui/LineShape.h"

#include <QPainter>

LineShape::LineShape(QWidget* parent, QPoint from, QPoint to, const QColor& color, int thickness)
    : QWidget(parent), m_from(from), m_to(to), m_color(color), m_thickness(thickness)
{
    const int margin = thickness;
    setGeometry(QRect(from, to).normalized().adjusted(-margin, -margin, margin, margin));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(m_color, m_thickness, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(m_from - pos(), m_to - pos());
}
