#pragma once

#include "sysinfo/System.h"
#include "sysinfo/SystemInfoReport.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class SystemFacts;

// The system information window: lists facts about the system, gathered
// once when the window is made, from one reading of the drives. Its button
// (and Escape, and the title bar's close button) only hides it; shown again,
// it keeps its first text.
class frmSystemInfo : public QWidget
{
    Q_OBJECT
public:
    explicit frmSystemInfo(SystemFacts& facts);

    QPlainTextEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;

private:
    void layout();
    void load();
    void Command1Click();

    SystemFacts& m_facts;
    System m_system;
    SystemInfoReport m_report;
};
