#pragma once

#include "sysinfo/System.h"
#include "sysinfo/SystemInfoLayout.h"
#include "sysinfo/SystemInfoReport.h"
#include "sysinfo/SystemInfoServices.h"

#include <QWidget>

// The system information window: lists facts about the system, gathered
// once when the window is made, from one reading of the drives. Its button
// (and Escape, and the title bar's close button) only hides it; shown again,
// it keeps its first text.
class frmSystemInfo : public QWidget
{
    Q_OBJECT
public:
    explicit frmSystemInfo(const SystemInfoServices& services);

    const SystemInfoControls& controls() const { return m_c; }

private:
    void load();
    void Command1Click();

    SystemInfoControls m_c;
    SystemInfoServices m_services;
    System m_system;
    SystemInfoReport m_report;
};
