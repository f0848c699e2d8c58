#include "shell/InfoWindow.h"

#include "ui/Controls.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QIcon>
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
    move(placement.topLeft());
    setFixedSize(placement.size());
    layout::onEscape(this, [this] { close(); });
}

QLabel* InfoWindow::addLabel(const char* name, const QString& text, const QRect& geometry,
                             Qt::Alignment alignment)
{
    QLabel* label = layout::label(this, name, text, geometry);
    label->setTextFormat(Qt::PlainText);
    label->setFont(look::font(QStringLiteral("MS Sans Serif"), 13.5, true));
    label->setAlignment(alignment | Qt::AlignTop);
    label->setWordWrap(true);
    label->lower();
    return label;
}

QPushButton* InfoWindow::addExitButton(const QRect& geometry)
{
    QPushButton* button = layout::button(this, "Command1", QStringLiteral("EXIT"), geometry);
    button->setDefault(true);
    button->setFocus();
    connect(button, &QPushButton::clicked, this, &QWidget::close);
    growToFit(geometry);
    return button;
}

void InfoWindow::growToFit(const QRect& geometry)
{
    const int right = geometry.x() + geometry.width() + twips::toPixels(MarginTwips);
    const int bottom = geometry.y() + geometry.height() + twips::toPixels(MarginTwips);
    setFixedSize(std::max(width(), right), std::max(height(), bottom));
}
