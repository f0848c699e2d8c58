// Fuzz target for the media command interpreter: each input is a series of
// commands, one a line, sent to a fresh interpreter over a small fake disc
// and an instant audio output, so that "wait" commands end at once.
// The first byte of each line picks the reply area's length. Whatever the
// text, the interpreter must not crash, must end every reply with a NUL
// inside the area without writing past it, and must explain every failure.
#include "FakeAudioOutput.h"
#include "FakeCdDrive.h"
#include "platform/media/command/MciInterpreter.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MciInterpreter mci(
        [] {
            MciInterpreter::DriveOpening opening;
            opening.drive = std::make_unique<FakeCdDrive>(
                std::vector<DiscImageFixture::Track>{{20}, {10, false}, {15}});
            return opening;
        },
        FakeAudioOutput::instant());

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t from = 0;
    while (from < input.size()) {
        std::size_t end = input.find('\n', from);
        if (end == std::string_view::npos)
            end = input.size();
        std::string_view line = input.substr(from, end - from);
        from = end + 1;
        if (line.empty())
            continue;
        const std::size_t length = static_cast<std::uint8_t>(line.front()) % 40;
        line.remove_prefix(1);

        std::array<char, 48> area;
        area.fill('\x7f');
        const std::uint32_t code =
            mci.sendString(std::string(line), length ? area.data() : nullptr, length);
        for (std::size_t i = length; i < area.size(); ++i)
            check(area[i] == '\x7f');
        if (code == 0 && length > 0)
            check(std::memchr(area.data(), '\0', length) != nullptr);
        if (code != 0)
            check(!mci.errorString(code).empty());
    }
    return 0;
}
