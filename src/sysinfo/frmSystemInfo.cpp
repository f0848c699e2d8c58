#include "sysinfo/frmSystemInfo.h"

#include "platform/SystemFacts.h"
#include "ui/Controls.h"

#include <QPlainTextEdit>
#include <QPushButton>

frmSystemInfo::frmSystemInfo(const SystemInfoServices& services)
    : m_c(layoutSystemInfo(this)), m_services(services), m_system(services.facts),
      m_report(m_system)
{
    connect(m_c.Command1, &QPushButton::clicked, this, &frmSystemInfo::Command1Click);
    layout::onEscape(this, [this] { Command1Click(); });
    load();
}

void frmSystemInfo::load()
{
    m_services.facts.readDrives();
    m_c.Text1->clear();
    m_c.Text1->setPlainText(m_report.load());
}

void frmSystemInfo::Command1Click()
{
    hide();
}
