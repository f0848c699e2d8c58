// The mounts module's table: the mount table as libmount reads it, for a
// program that does not load libmount at its start.

#include "platform/linux/MountInfo.h"
#include "platform/media/modules/ModuleTables.h"

const char quillbay_module_version[] = QUILLBAY_VERSION;
const MountsModule quillbay_mounts_module{&readMountInfo};
