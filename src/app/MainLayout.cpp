#include "app/MainLayout.h"

#include "calculator/ReadoutLabel.h"
#include "platform/ProductName.h"
#include "ui/Controls.h"
#include "ui/LaidOutLabel.h"
#include "ui/LineShape.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {

const QColor Grey(128, 128, 128);
const QColor LightGrey(192, 192, 192);
const QColor LineGreen(0, 255, 0);
const QString SansSerif = QStringLiteral("MS Sans Serif");
const QString Comic = QStringLiteral("Comic Sans MS");

using layout::place;

QLabel* label(QWidget* surface, const char* name, const QString& text, const QRect& geometry,
              const QFont& font, const QColor& color)
{
    QLabel* control = layout::label(surface, name, text, geometry);
    control->setFont(font);
    look::setColors(control, color, look::Navy);
    return control;
}

QPushButton* button(QWidget* surface, const char* name, const QString& caption,
                    const QRect& geometry, const QFont& font, bool enabled = true)
{
    QPushButton* control = layout::button(surface, name, caption, geometry);
    control->setFont(font);
    control->setEnabled(enabled);
    control->setAutoDefault(false);
    return control;
}

QScrollBar* colourBar(QWidget* surface, const char* name, const QRect& geometry,
                      const QString& accessibleName)
{
    auto* bar = place<QScrollBar>(surface, name, geometry);
    bar->setOrientation(Qt::Horizontal);
    bar->setRange(0, 255);
    bar->setSingleStep(5);
    bar->setPageStep(20);
    bar->setValue(0);
    bar->setAccessibleName(accessibleName);
    return bar;
}

QCheckBox* styleBox(QWidget* surface, const char* name, const QString& caption,
                    const QRect& geometry)
{
    auto* box = place<QCheckBox>(surface, name, geometry);
    box->setText(caption);
    box->setFont(look::font(Comic, 14.25, true));
    look::setColors(box, look::Yellow, look::Navy);
    // The tick box itself keeps the system's colours, so it stays visible
    // on the navy surface.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QGuiApplication::palette().color(QPalette::Base));
    palette.setColor(QPalette::Text, QGuiApplication::palette().color(QPalette::Text));
    box->setPalette(palette);
    return box;
}

// A value label keeps its shown text as its accessible name (an explicit
// name would hide the text from screen readers), so it gets a description.
// Its size is fixed at its place: a new text then asks the window for no
// new layout, only the label is drawn again.
void valueLabel(QWidget* control, const QString& description)
{
    control->setAccessibleDescription(description);
    control->setFixedSize(control->size());
}

void layoutMenu(QMainWindow* window, MainControls& c)
{
    QMenuBar* bar = window->menuBar();
    c.shrink = bar->addAction(QStringLiteral("&Minimize"));
    c.seek = bar->addAction(QStringLiteral("&Search For A File Or Program"));
    c.about = bar->addAction(QStringLiteral("&About ") + QLatin1String(ProductName));
    c.saver = bar->addAction(QStringLiteral("Start Screen Sa&ver"));
    c.help = bar->addAction(QStringLiteral("&Help"));
    c.shrink->setObjectName(QStringLiteral("shrink"));
    c.seek->setObjectName(QStringLiteral("seek"));
    c.about->setObjectName(QStringLiteral("about"));
    c.saver->setObjectName(QStringLiteral("saver"));
    c.help->setObjectName(QStringLiteral("help"));
}

void layoutClock(QWidget* s, MainControls& c)
{
    // A new second lays out only the time's line again, not the date above.
    c.lblTime = place<LaidOutLabel>(s, "lblTime", twips::rect(0, 0, 4455, 1335));
    c.lblTime->setFont(look::font(Comic, 24));
    look::setColors(c.lblTime, QColor(0, 0, 0), look::Navy);
    c.lblTime->setAlignment(Qt::AlignCenter);
    c.lblTime->setWordWrap(true);
    // The alarm button overlaps the label's last pixel row. The text is laid
    // out and redrawn within the rows above it (centred as before, one row
    // kept free at the top too), so a new time does not draw the button again.
    c.lblTime->setContentsMargins(0, 1, 0, 1);
    valueLabel(c.lblTime, QStringLiteral("Clock"));

    c.Command1 = button(s, "Command1", QStringLiteral("Set Alarm &Time"),
                        twips::rect(600, 1320, 2775, 375), look::font(SansSerif, 13.5, true));
    c.Label1 = label(s, "Label1", QStringLiteral("Change The Clocks Color:"),
                     twips::rect(0, 1680, 3855, 375), look::font(SansSerif, 13.5, true),
                     QColor(0, 0, 255));

    const QFont barLabelFont = look::font(Comic, 14.25, true);
    c.lblRed = label(s, "lblRed", QStringLiteral("&Red"), twips::rect(0, 1920, 855, 375),
                     barLabelFont, QColor(255, 0, 0));
    c.hsbRed = colourBar(s, "hsbRed", twips::rect(840, 2040, 3615, 255), QStringLiteral("Red"));
    c.lblGreen = label(s, "lblGreen", QStringLiteral("Gr&een"), twips::rect(0, 2280, 855, 375),
                       barLabelFont, QColor(0, 255, 0));
    c.hsbGreen =
        colourBar(s, "hsbGreen", twips::rect(840, 2400, 3615, 255), QStringLiteral("Green"));
    c.lblBlue = label(s, "lblBlue", QStringLiteral("B&lue"), twips::rect(0, 2640, 855, 375),
                      barLabelFont, QColor(0, 0, 192));
    c.hsbBlue = colourBar(s, "hsbBlue", twips::rect(840, 2760, 3615, 255), QStringLiteral("Blue"));
    // The bar labels overlap the caption above them by design; drawn
    // without a background of their own they do not cut off its last line.
    for (QLabel* barLabel : {c.lblRed, c.lblGreen, c.lblBlue})
        barLabel->setAutoFillBackground(false);
    c.lblRed->setBuddy(c.hsbRed);
    c.lblGreen->setBuddy(c.hsbGreen);
    c.lblBlue->setBuddy(c.hsbBlue);

    c.chkbold = styleBox(s, "chkbold", QStringLiteral("&Bold"), twips::rect(120, 3120, 1215, 405));
    c.chkitalic =
        styleBox(s, "chkitalic", QStringLiteral("&Italic"), twips::rect(1440, 3120, 1215, 405));
    c.chkunderlined = styleBox(s, "chkunderlined", QStringLiteral("&Underlined"),
                               twips::rect(2760, 3120, 1695, 405));
}

void layoutNotes(QWidget* s, MainControls& c)
{
    static const char* const labelNames[] = {"no1", "no2", "no3", "no4", "no5"};
    static const char* const boxNames[] = {"Text1", "Text2", "Text3", "Text4", "Text5"};
    for (int i = 0; i < 5; ++i) {
        const int top = 3960 + 360 * i;
        c.noLabels[i] =
            label(s, labelNames[i], QStringLiteral("&%1.").arg(i + 1),
                  twips::rect(0, top, 360, 375), look::font(SansSerif, 9.75, true), look::Yellow);
        c.noLabels[i]->setAlignment(Qt::AlignCenter);
        QLineEdit* box = place<QLineEdit>(s, boxNames[i], twips::rect(360, top, 4095, 375));
        box->setFont(look::font(SansSerif, 9.75, true));
        box->setMaxLength(30);
        box->setAccessibleName(QStringLiteral("Note %1").arg(i + 1));
        c.noteBoxes[i] = box;
        c.noLabels[i]->setBuddy(box);
    }
}

void layoutTrayHolders(QWidget* s, MainControls& c, const QIcon& icon)
{
    c.Picture1 = place<QLabel>(s, "Picture1", twips::rect(4680, 4440, 135, 135));
    c.Picture2 = place<QLabel>(s, "Picture2", twips::rect(4680, 4560, 135, 135));
    for (QLabel* holder : {c.Picture1, c.Picture2}) {
        holder->setPixmap(icon.pixmap(holder->size()));
        holder->setAccessibleName(QStringLiteral("Program icon"));
    }
}

void layoutCalculator(QWidget* s, MainControls& c)
{
    c.Readout = place<ReadoutLabel>(s, "Readout", twips::rect(6840, 120, 2655, 495));
    c.Readout->setText(QStringLiteral("0."));
    c.Readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.Readout->setFrameShape(QFrame::Box);
    c.Readout->setFont(look::font(Comic, 14.25, true));
    look::setColors(c.Readout, QColor(0, 0, 0), look::Yellow);
    valueLabel(c.Readout, QStringLiteral("Calculator display"));

    // Keys are created row by row, which gives the keyboard tab order from
    // 7 to %.
    const int lefts[] = {5400, 6240, 7080, 7920, 8760};
    const int tops[] = {960, 1560, 2160, 2760};
    const QFont keyFont = look::font(SansSerif, 8.25, true);
    auto key = [&](const char* name, const QString& caption, int row, int column, int width) {
        QPushButton* k =
            button(s, name, caption, twips::rect(lefts[column], tops[row], width, 615), keyFont);
        look::setColors(k, QColor(0, 0, 0), LightGrey);
        return k;
    };
    auto digit = [&](int d, int row, int column, int width = 615) {
        c.Number[d] = key("Number", QString::number(d), row, column, width);
        c.Number[d]->setProperty("index", d);
    };
    auto op = [&](int index, const QString& caption, int row, int column, int width = 615) {
        c.Operator[index] = key("Operator", caption, row, column, width);
        c.Operator[index]->setProperty("index", index);
    };
    digit(7, 0, 0);
    digit(8, 0, 1);
    digit(9, 0, 2);
    c.Cancel = key("Cancel", QStringLiteral("C"), 0, 3, 615);
    c.CancelEntry = key("CancelEntry", QStringLiteral("CE"), 0, 4, 615);
    digit(4, 1, 0);
    digit(5, 1, 1);
    digit(6, 1, 2);
    op(1, QStringLiteral("+"), 1, 3, 600);
    op(3, QStringLiteral("-"), 1, 4);
    digit(1, 2, 0);
    digit(2, 2, 1, 600);
    digit(3, 2, 2);
    op(2, QStringLiteral("X"), 2, 3, 600);
    op(0, QStringLiteral("/"), 2, 4);
    digit(0, 3, 0);
    c.Decimal = key("Decimal", QStringLiteral("."), 3, 1, 615);
    op(4, QStringLiteral("="), 3, 2);
    c.Percent = key("Percent", QStringLiteral("%"), 3, 3, 615);

    // A screen reader would spell out the symbol captions ("X", "CE");
    // the names say what each key does.
    const std::pair<QPushButton*, const char*> spoken[] = {
        {c.Operator[0], "Divide"}, {c.Operator[1], "Plus"},   {c.Operator[2], "Multiply"},
        {c.Operator[3], "Minus"},  {c.Operator[4], "Equals"}, {c.Decimal, "Point"},
        {c.Percent, "Percent"},    {c.Cancel, "Clear"},       {c.CancelEntry, "Clear entry"},
    };
    for (const auto& [k, name] : spoken)
        k->setAccessibleName(QLatin1String(name));
}

void layoutCdPlayer(QWidget* s, MainControls& c)
{
    c.Label2 =
        label(s, "Label2", QStringLiteral("Quillbay C.D. Player"),
              twips::rect(5160, 3960, 4335, 375), look::font(SansSerif, 13.5, true), look::Yellow);
    c.Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    c.Label3 = label(s, "Label3", QStringLiteral("Track:"), twips::rect(5160, 4440, 1095, 495),
                     look::font(SansSerif, 18, true), Grey);

    c.timeWindow = place<QLineEdit>(s, "timeWindow", twips::rect(6360, 4440, 735, 555));
    // The font first, so the text is laid out once, in the box's own font.
    c.timeWindow->setFont(look::font(QStringLiteral("Arial"), 18, true));
    c.timeWindow->setText(QStringLiteral("[00]"));
    look::setColors(c.timeWindow, Grey, look::Navy);
    c.timeWindow->setEnabled(false);
    c.timeWindow->setAccessibleName(QStringLiteral("Track and time"));

    const QFont large = look::font(SansSerif, 13.5, true);
    const QFont small = look::font(SansSerif, 9.75, true);
    c.play =
        button(s, "play", QStringLiteral(">"), twips::rect(7200, 4440, 1455, 375), large, false);
    c.pause = button(s, "pause", QStringLiteral("||"), twips::rect(8640, 4440, 495, 375),
                     look::font(SansSerif, 12, true), false);
    c.stopbtn =
        button(s, "stopbtn", QStringLiteral("x"), twips::rect(9120, 4440, 495, 375), large, false);
    c.btrack =
        button(s, "btrack", QStringLiteral("|<<"), twips::rect(7200, 4920, 495, 375), small, false);
    c.ftrack =
        button(s, "ftrack", QStringLiteral(">>|"), twips::rect(7680, 4920, 495, 375), small, false);
    c.rew = button(s, "rew", QStringLiteral("<<"), twips::rect(8160, 4920, 495, 375), small, false);
    c.ff = button(s, "ff", QStringLiteral(">>"), twips::rect(8640, 4920, 495, 375), small, false);
    c.eject = button(s, "eject", QStringLiteral("ejc"), twips::rect(9120, 4920, 495, 375), small);
    // The symbol captions say little to a screen reader; the names say what
    // each button does.
    c.play->setAccessibleName(QStringLiteral("Play"));
    c.pause->setAccessibleName(QStringLiteral("Pause"));
    c.stopbtn->setAccessibleName(QStringLiteral("Stop"));
    c.btrack->setAccessibleName(QStringLiteral("Previous track"));
    c.ftrack->setAccessibleName(QStringLiteral("Next track"));
    c.rew->setAccessibleName(QStringLiteral("Rewind"));
    c.ff->setAccessibleName(QStringLiteral("Fast forward"));
    c.eject->setAccessibleName(QStringLiteral("Eject"));

    c.Command4 = button(s, "Command4", QStringLiteral(" Set &Fast Forward Speed"),
                        twips::rect(5160, 5160, 1935, 255), look::defaultFont());

    c.totalplay = place<QLabel>(s, "totalplay", twips::rect(5160, 5520, 2535, 255));
    c.tracktime = place<QLabel>(s, "tracktime", twips::rect(7800, 5520, 1815, 255));
    for (QLabel* display : {c.totalplay, c.tracktime}) {
        display->setFrameShape(QFrame::Panel);
        display->setFrameShadow(QFrame::Sunken);
        display->setFont(look::defaultFont());
        // The system's own label colours, not the navy of the surface.
        const QPalette system = QGuiApplication::palette();
        look::setColors(display, system.color(QPalette::WindowText),
                        system.color(QPalette::Window));
    }
    valueLabel(c.totalplay, QStringLiteral("Disc tracks and total time"));
    valueLabel(c.tracktime, QStringLiteral("Track time"));
}

void layoutLines(QWidget* s)
{
    struct Line
    {
        int x1, y1, x2, y2;
    };
    // Line1 0-4, then Line2 0-2: the cross-shaped channel between the panes.
    const Line lines[] = {
        {-120, 3840, 4560, 3840},  {4560, 6240, 4560, 3840}, {5040, 3840, 9840, 3840},
        {5040, 6480, 5040, 3840},  {-120, 3720, 4560, 3720}, {5040, 3720, 5040, -720},
        {5040, 3720, 10080, 3720}, {4560, 3720, 4560, -720},
    };
    int index = 0;
    for (const Line& l : lines) {
        auto* line =
            new LineShape(s, twips::point(l.x1, l.y1), twips::point(l.x2, l.y2), LineGreen, 3);
        line->setObjectName(index < 5 ? QStringLiteral("Line1") : QStringLiteral("Line2"));
        line->setProperty("index", index < 5 ? index : index - 5);
        line->lower();
        ++index;
    }
}

} // namespace

MainControls layoutMain(QMainWindow* window, const QIcon& icon)
{
    MainControls c;
    window->setObjectName(QStringLiteral("frmmain"));
    window->setWindowTitle(QLatin1String(ProductName));
    window->setWindowIcon(icon);
    window->setFont(look::defaultFont());
    layoutMenu(window, c);

    auto* surface = new QWidget(window);
    surface->setObjectName(QStringLiteral("surface"));
    surface->setFixedSize(twips::toPixels(9660), twips::toPixels(6225));
    look::setBackground(surface, look::Navy);
    window->setCentralWidget(surface);

    layoutClock(surface, c);
    layoutNotes(surface, c);
    layoutTrayHolders(surface, c, icon);
    layoutCalculator(surface, c);
    layoutCdPlayer(surface, c);
    c.Command2 = button(surface, "Command2", QStringLiteral("&GET SYSTEM INFORMATION"),
                        twips::rect(0, 6000, 9615, 255), look::defaultFont());
    layoutLines(surface);

    c.Timer1 = new QTimer(window);
    c.Timer1->setObjectName(QStringLiteral("Timer1"));
    c.Timer1->setInterval(500);
    c.Timer2 = new QTimer(window);
    c.Timer2->setObjectName(QStringLiteral("Timer2"));
    c.Timer2->setInterval(1000);

    window->move(twips::point(-30, 570));
    window->setFixedSize(window->sizeHint());
    return c;
}
