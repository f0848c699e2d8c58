#pragma once

#include "cdplayer/MciChannel.h"
#include "platform/MediaService.h"

#include <array>
#include <stdexcept>
#include <string>

// Sends a command that must succeed, with a reply area as long as the
// program's own (MciChannel::ReplyLength), and returns the reply. A refusal
// throws, which fails the test (or ends the benchmark) that asked.
inline std::string ask(MediaService& service, const std::string& command)
{
    std::array<char, MciChannel::ReplyLength> reply{};
    const std::uint32_t code = service.sendString(command, reply.data(), reply.size());
    if (code != 0)
        throw std::runtime_error(command + ": " + service.errorString(code));
    return reply.data();
}
