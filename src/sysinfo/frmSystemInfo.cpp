#include "sysinfo/frmSystemInfo.h"

#include "platform/SystemFacts.h"
#include "ui/Look.h"
#include "ui/Twips.h"

#include <QIcon>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>

frmSystemInfo::frmSystemInfo(SystemFacts& facts)
    : m_facts(facts), m_system(facts), m_report(m_system)
{
    layout();
    load();
}

void frmSystemInfo::layout()
{
    setObjectName(QStringLiteral("frmSystemInfo"));
    setWindowTitle(QStringLiteral("System Information"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/computer.svg")));
    setFont(look::defaultFont());
    setFixedSize(twips::toPixels(9660), twips::toPixels(3915));
    move(twips::point(-15, 540));

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips::rect(0, 0, 9615, 3735));
    Text1->setFont(look::font(QStringLiteral("Courier New"), 9.75));
    look::setColors(Text1, look::Yellow, look::Navy);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The text is for reading and copying; it is never read back.
    Text1->setReadOnly(true);
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text1->setTabChangesFocus(true);
    Text1->setAccessibleName(QStringLiteral("System information"));

    // Made after the text box, so it lies on top where the two overlap.
    Command1 = new QPushButton(QStringLiteral("&EXIT SYSTEM INFORMATION"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips::rect(0, 3720, 9615, 195));
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &frmSystemInfo::Command1Click);

    setTabOrder(Text1, Command1);
    Text1->setFocus();

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &frmSystemInfo::Command1Click);
}

void frmSystemInfo::load()
{
    m_facts.readDrives();
    Text1->clear();
    Text1->setPlainText(m_report.load());
}

void frmSystemInfo::Command1Click()
{
    hide();
}
