#pragma once

#include "platform/MediaService.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

// Sends a command that must succeed, with a reply area as large as the
// program's, and returns the reply.
inline std::string ask(MediaService& service, const std::string& command)
{
    std::array<char, 30> reply{};
    const std::uint32_t code = service.sendString(command, reply.data(), reply.size());
    EXPECT_EQ(code, 0u) << command << ": " << service.errorString(code);
    return reply.data();
}
