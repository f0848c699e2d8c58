#include "ui/AccessibleWindows.h"

#include "ui/ReadingOrder.h"

#include <QAccessible>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A dialog of the program's own, as every window is a class of its own.
class DesignedDialog : public QDialog
{
    Q_OBJECT
};

QStringList toldNames(QWidget* container)
{
    QStringList names;
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(container);
    for (int i = 0; i < told->childCount(); ++i) {
        QAccessibleInterface* child = told->child(i);
        names.append(child->text(QAccessible::Name));
        EXPECT_EQ(told->indexOfChild(child), i);
    }
    return names;
}

QLabel* label(QWidget* parent, const QString& text, const QRect& place)
{
    auto* control = new QLabel(text, parent);
    control->setGeometry(place);
    return control;
}

// Labels lowered one after another stack in reverse; a reader still meets
// them from the top, and a column beside them after them.
TEST(AccessibleWindows, ControlsAreToldInReadingOrder)
{
    installAccessibleWindows();
    QWidget window;
    for (int i = 1; i <= 3; ++i)
        label(&window, QStringLiteral("Q%1").arg(i), QRect(10, 40 * i, 200, 30))->lower();
    auto* exit = new QPushButton(QStringLiteral("EXIT"), &window);
    exit->setGeometry(60, 170, 80, 25);
    auto* panel = new QWidget(&window);
    panel->setGeometry(220, 0, 100, 200);
    label(panel, QStringLiteral("right"), QRect(50, 10, 40, 20));
    label(panel, QStringLiteral("left"), QRect(0, 10, 40, 20));

    EXPECT_EQ(toldNames(&window), (QStringList{"Q1", "Q2", "Q3", "EXIT", ""}));
    EXPECT_EQ(toldNames(panel), (QStringList{"left", "right"}));
}

// Controls given bottom or right first: one that ends where the other starts
// is read before it; one that overlaps the other by a pixel leaves the given
// order standing.
TEST(ReadingOrder, AControlEndingWhereAnotherStartsIsReadFirst)
{
    const struct
    {
        const char* name;
        QRect first;
        QRect second;
        std::vector<std::size_t> order;
    } cases[]{
        {"touching below", QRect(0, 30, 100, 30), QRect(0, 0, 100, 30), {1, 0}},
        {"one pixel apart below", QRect(0, 31, 100, 30), QRect(0, 0, 100, 30), {1, 0}},
        {"overlapping below", QRect(0, 29, 100, 30), QRect(0, 0, 100, 30), {0, 1}},
        {"touching to the right", QRect(30, 0, 30, 30), QRect(0, 0, 30, 30), {1, 0}},
        {"overlapping to the right", QRect(29, 0, 30, 30), QRect(0, 0, 30, 30), {0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readingOrder({c.first, c.second}), c.order) << c.name;
}

// A dialog whose tab order is part of its design is told in that order from
// its first control, each label with the box it names, in panels too.
TEST(AccessibleWindows, ADialogMayBeToldInItsTabOrder)
{
    installAccessibleWindows();
    DesignedDialog dialog;
    auto* panel = new QWidget(&dialog);
    panel->setGeometry(0, 0, 300, 100);
    QLabel* caption = label(panel, QStringLiteral("Name:"), QRect(0, 0, 60, 20));
    auto* box = new QLineEdit(panel);
    box->setGeometry(70, 0, 100, 20);
    box->setAccessibleName(QStringLiteral("Name"));
    caption->setBuddy(box);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setGeometry(0, 120, 80, 25);
    readInTabOrder(&dialog, ok);

    EXPECT_EQ(toldNames(&dialog), (QStringList{"OK", ""}));
    EXPECT_EQ(toldNames(panel), (QStringList{"Name:", "Name"}));
}

} // namespace

#include "AccessibleWindowsTest.moc"
