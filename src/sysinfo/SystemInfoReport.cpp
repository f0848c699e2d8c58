#include "sysinfo/SystemInfoReport.h"

#include "sysinfo/System.h"

QString SystemInfoReport::load()
{
    strNewLine = QStringLiteral("\r\n");
    m_system.FreeMemory(btePercentUsed, lngTotalRam, lngFreeRam);
    m_system.SystemInfo(strProcessor, lngNumOfProcessors, lngActiveProcessor);
    m_system.Drives(intRemovable, intNotRemovable, intCD, intRAM, intNetwork);
    m_system.WinVer(intMajor, intMinor, strPlatform);

    // Each value is fetched as its line is written, in the order of the lines.
    QString text;
    auto line = [&](const char* label, const QString& value) {
        text += QLatin1String(label) + value + strNewLine;
    };
    line("Operating System     = ", strPlatform);
    line("Windows version      = ", QStringLiteral("%1.%2").arg(intMajor).arg(intMinor));
    line("User name            = ", m_system.UserName());
    line("Windows Directory    = ", m_system.WinDir());
    line("System Directory     = ", m_system.SystemDir());
    line("Temp Directory       = ", m_system.TempDir());
    line("Computer name        = ", m_system.ComputerName());
    line("Processors           = ", QString::number(lngNumOfProcessors));
    line("Total memory         = ", System::PutPoints(lngTotalRam) + QStringLiteral(" KB"));
    line("Free memory          = ", System::PutPoints(lngFreeRam) + QStringLiteral(" KB"));
    line("Memory load          = ", QString::number(btePercentUsed) + QStringLiteral(" %"));
    line("Removable drives     = ", QString::number(intRemovable));
    line("Fixed drives         = ", QString::number(intNotRemovable));
    line("CD-ROM drives        = ", QString::number(intCD));
    line("RAM disks            = ", QString::number(intRAM));
    line("Network drives       = ", QString::number(intNetwork));
    line("Free space on /      = ",
         System::PutPoints(m_system.FastDiskSpace(QStringLiteral("/"))) + QStringLiteral(" KB"));
    return text;
}
