// readMountInfo for the program: through the mounts module, loaded the first
// time the mount table is read (a search, the system facts).

#include "platform/linux/MountInfo.h"
#include "platform/media/modules/ModuleTables.h"
#include "platform/media/modules/ProgramModule.h"

#include <QDebug>

bool readMountInfo(const std::string& path, std::vector<MountInfoEntry>& mounts)
{
    static ProgramModule module(MountsModuleFile, MountsModuleTable);
    std::string reason;
    const auto* table = static_cast<const MountsModule*>(module.table(reason));
    if (!table) {
        // Read as a table that cannot be read: no drives, no mount points.
        qWarning("The mount table cannot be read: %s", reason.c_str());
        return false;
    }
    return table->readMountInfo(path, mounts);
}
