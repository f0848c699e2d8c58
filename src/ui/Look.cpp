#include "ui/Look.h"

#include <QFontDatabase>
#include <QHash>
#include <QPalette>
#include <QWidget>

namespace look {

namespace {

// The face a design family is drawn in: the family itself when it is
// installed, otherwise the first installed one of its substitutes. Qt finds
// the same face when given the design name, but only after asking fontconfig
// for the missing family's aliases and fallbacks, about a millisecond for each
// design family at its first text. Each family is looked up once; with none
// of them installed the design name is kept and Qt falls back as before.
QString installedFamily(const QString& family)
{
    static QHash<QString, QString> known;
    if (const auto it = known.constFind(family); it != known.constEnd())
        return *it;
    const QStringList installed = QFontDatabase::families();
    QString face = family;
    for (const QString& candidate : QStringList{family} + QFont::substitutes(family)) {
        if (installed.contains(candidate, Qt::CaseInsensitive)) {
            face = candidate;
            break;
        }
    }
    known.insert(family, face);
    return face;
}

} // namespace

void installFontSubstitutions()
{
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"),
                               {QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono"),
                                                               QStringLiteral("DejaVu Sans Mono")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

QFont font(const QString& family, double points, bool bold)
{
    QFont f(installedFamily(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont defaultFont()
{
    return font(QStringLiteral("MS Sans Serif"), 8.25);
}

void setColors(QWidget* widget, const QColor& text, const QColor& background)
{
    QPalette palette = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, text);
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            palette.setColor(group, role, background);
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setBackground(QWidget* widget, const QColor& background)
{
    QPalette palette = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Window, background);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace look
