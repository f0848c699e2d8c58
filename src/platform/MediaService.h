#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The media command-string service: commands such as "play cd" or
// "status cd position" in, short text replies and numeric error codes out.
class MediaService
{
public:
    virtual ~MediaService() = default;

    // Carries out one command. When reply is not null, the reply text is
    // written into reply[0, replyLength) and always ends with a NUL there;
    // bytes after that NUL are left as they were. Returns 0 on success,
    // otherwise an error code that errorString explains.
    virtual std::uint32_t sendString(const std::string& command, char* reply,
                                     std::size_t replyLength) = 0;

    // An English message for an error code; never empty.
    virtual std::string errorString(std::uint32_t code) = 0;
};
