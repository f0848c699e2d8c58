/*
 * Maps a result code to the text a user reads. Each text, the fallback included, ends with a full
 * stop, which the interpreter's errorString takes off to add a failure's detail in brackets. A new
 * text should keep to that form, so that it reads as one sentence with or without the detail.
 */
#include "platform/media/command/MciError.h"

std::string mciErrorMessage(std::uint32_t code)
{
    // The enum has a fixed underlying type, so the cast is defined for every 32-bit code, even one
    // that no enumerator names. There is no default case: such a code leaves the switch for the
    // return at the end, and a compiler can warn when a new enumerator has no text.
    switch (static_cast<MciError>(code)) {
    case MciError::None:
        return "The command was carried out.";
    case MciError::UnrecognisedCommand:
        return "The CD audio device does not know this command.";
    case MciError::UnrecognisedKeyword:
        return "The command contains a word the CD audio device does not understand.";
    case MciError::MissingParameter:
        return "The command is missing a value it needs.";
    case MciError::BadInteger:
        return "A number in the command is not a valid whole number.";
    case MciError::UnknownDeviceType:
        return "The device type is not known. Only \"cdaudio\" can be opened.";
    case MciError::DeviceNotOpen:
        return "The device name or alias is not open. Open the CD audio device first.";
    case MciError::AliasInUse:
        return "The alias is already in use; the CD audio device is already open under it.";
    case MciError::DeviceInUse:
        return "The CD audio device is already open under another alias and is not shareable.";
    // Given when no name was set and the search for a default drive failed; a name that fails gets
    // ImageUnreadable instead.
    case MciError::NoDrive:
        return "No CD drive was found. Connect a CD drive, or name a CD device (such as /dev/sr0) "
               "or a .cue, .toc or .nrg disc image as the program's argument or in QUILLBAY_CD.";
    case MciError::ImageUnreadable:
        return "The CD drive or disc image named as the program's argument or by QUILLBAY_CD "
               "cannot be used.";
    case MciError::NoDisc:
        return "There is no disc in the CD drive, or its door is open.";
    case MciError::OutOfRange:
        return "The track or position is outside the disc.";
    case MciError::NotAudioTrack:
        return "The track is a data track, not an audio track, and cannot be played.";
    case MciError::HardwareError:
        return "The CD drive reported a hardware or read error.";
    case MciError::NoAudioOutput:
        return "No sound output is available: the sound server (PulseAudio or PipeWire) "
               "cannot be reached.";
    case MciError::DoorNotSupported:
        return "The CD drive cannot open or close its door.";
    case MciError::BadTimeFormat:
        return "The time format is not known. Use tmsf, msf or milliseconds.";
    case MciError::CannotUseAll:
        return "This command cannot be sent to all devices.";
    case MciError::ReplyTooLong:
        return "The reply does not fit into the reply area given with the command.";
    }
    // Code 99, for example, ends in "(code 99).", so the number reaches the user.
    return "The CD audio device reported an unknown error (code " + std::to_string(code) + ").";
}
