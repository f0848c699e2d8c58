#include "platform/media/SystemMediaService.h"

namespace {

// Until the CD drive back end exists, the service knows no device at all.
class NoDeviceMediaService : public MediaService
{
public:
    std::uint32_t sendString(const std::string& command, char*, std::size_t) override
    {
        return command == "close all" ? 0 : 1;
    }
    std::string errorString(std::uint32_t) override
    {
        return "No CD audio device is available on this computer.";
    }
};

} // namespace

std::unique_ptr<MediaService> createSystemMediaService()
{
    return std::make_unique<NoDeviceMediaService>();
}
