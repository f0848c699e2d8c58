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

    // Names (the "title" and "performer" status items) are UTF-8 of at most
    // this many bytes; a longer name is cut at a character boundary. An area
    // of LongestName + 1 bytes holds any reply.
    static constexpr std::size_t LongestName = 1023;

    // Carries out one command. When reply is not null and replyLength is not
    // 0, the reply text and a NUL after it are written into
    // reply[0, replyLength); bytes after that NUL are left as they were. A
    // reply that does not fit fails the command and leaves the area as it
    // was, so that a cut reply is never taken for the whole one. Returns 0
    // on success, otherwise an error code that errorString explains.
    virtual std::uint32_t sendString(const std::string& command, char* reply,
                                     std::size_t replyLength) = 0;

    // An English message for an error code; never empty.
    virtual std::string errorString(std::uint32_t code) = 0;
};
