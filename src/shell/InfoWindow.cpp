#include "shell/InfoWindow.h"

#include "ui/Look.h"
#include "ui/Twips.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

// Space kept below and to the right of the lowest and rightmost button.
constexpr int MarginTwips = 120;

} // namespace

InfoWindow::InfoWindow(QWidget* owner, const char* name, const QString& caption,
                       const QString& iconPath, const QRect& placement)
    : QWidget(owner, Qt::Window)
{
    setObjectName(QLatin1String(name));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    setWindowIcon(QIcon(iconPath));
    setFont(look::defaultFont());
    look::setBackground(this, look::Navy);
    move(twips::point(placement.left(), placement.top()));
    setFixedSize(twips::toPixels(placement.width()), twips::toPixels(placement.height()));
}

QLabel* InfoWindow::addLabel(const char* name, const QString& text, const QRect& geometry,
                             Qt::Alignment alignment)
{
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(
        twips::rect(geometry.left(), geometry.top(), geometry.width(), geometry.height()));
    label->setFont(look::font(QStringLiteral("MS Sans Serif"), 13.5, true));
    look::setColors(label, look::Yellow, look::Navy);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setWordWrap(true);
    label->lower();
    return label;
}

QPushButton* InfoWindow::addExitButton(const QRect& geometry)
{
    auto* button = new QPushButton(QStringLiteral("EXIT"), this);
    button->setObjectName(QStringLiteral("Command1"));
    button->setGeometry(
        twips::rect(geometry.left(), geometry.top(), geometry.width(), geometry.height()));
    button->setDefault(true);
    button->setFocus();
    connect(button, &QPushButton::clicked, this, &QWidget::close);
    growToFit(geometry);
    return button;
}

void InfoWindow::growToFit(const QRect& geometry)
{
    const int right = twips::toPixels(geometry.left() + geometry.width() + MarginTwips);
    const int bottom = twips::toPixels(geometry.top() + geometry.height() + MarginTwips);
    setFixedSize(std::max(width(), right), std::max(height(), bottom));
}

void InfoWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape, which the button passes on, closes the window as EXIT does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
