// readMountInfo for the program: through the mounts module, loaded the first
// time the mount table is read (a search, the system facts).

#include "platform/linux/MountInfo.h"
#include "platform/media/modules/ModuleTables.h"
#include "platform/media/modules/ProgramModule.h"

#include <QDebug>

bool readMountInfo(const std::string& path, std::vector<MountInfoEntry>& mounts)
{
    static ProgramModule module(MountsModuleFile, MountsModuleTable);
    std::string error;
    const auto* table = module.tableAs<MountsModule>("The mount table cannot be read: ", error);
    if (!table) {
        // Read as a table that cannot be read: no drives, no mount points.
        qWarning("%s", error.c_str());
        return false;
    }
    return table->readMountInfo(path, mounts);
}
