#pragma once

#include <cstdint>
#include <string>

// The media service's result codes. 0 is success; every other code has an
// English message for the user.
enum class MciError : std::uint32_t
{
    None = 0,
    UnrecognisedCommand = 1,
    UnrecognisedKeyword,
    MissingParameter,
    BadInteger,
    UnknownDeviceType,
    DeviceNotOpen,
    AliasInUse,
    DeviceInUse,
    NoDrive,
    ImageUnreadable,
    NoDisc,
    OutOfRange,
    NotAudioTrack,
    HardwareError,
    NoAudioOutput,
    DoorNotSupported,
    BadTimeFormat,
    CannotUseAll,
    ReplyTooLong,
};

// The message for a code; codes this service never returns get a generic
// sentence that names the number, so the text is never empty.
std::string mciErrorMessage(std::uint32_t code);
