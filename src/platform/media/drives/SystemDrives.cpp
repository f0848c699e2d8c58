/*
 * Looks up the default CD drive and opens drives by path.
 */
#include "platform/media/drives/SystemDrives.h"

#include "platform/media/drives/LibcdioDrive.h"

#include <cdio/cdio.h>
#include <cstdlib>

bool findDefaultCdDrive(std::string& path, std::string&)
{
    driver_id_t driver = DRIVER_DEVICE;
    char* found = cdio_get_default_device_driver(&driver);
    // Having no drive leaves both path and error untouched.
    if (!found)
        return false;
    path = found;
    // libcdio allocated the string, so the caller frees it.
    std::free(found);
    return true;
}

std::unique_ptr<CdDrive> openCdDrive(const std::string& path, std::string& error)
{
    return LibcdioDrive::open(path, LibcdioDrive::Kind::Device, error);
}
