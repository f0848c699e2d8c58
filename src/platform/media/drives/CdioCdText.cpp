#include "platform/media/drives/CdioCdText.h"

#include "platform/media/drives/CdioLogCapture.h"
#include "platform/media/drives/SystemDrives.h"
#include "platform/media/images/Utf8.h"

#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// The Latin-1 bytes of a UTF-8 text, or nothing when it holds a character
// beyond Latin-1 or is not well formed.
std::optional<std::string> latin1Bytes(const std::string& utf8)
{
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size() &&
                   (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
            bytes += static_cast<char>(((c & 0x03) << 6) |
                                       (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

// libcdio's cue sheet reader takes every byte of the sheet as Latin-1, so a
// sheet written in UTF-8 (as rippers write them today) comes out encoded
// twice. When the bytes taken as Latin-1 are themselves well-formed UTF-8,
// they are the name the sheet meant.
std::string undoneDoubleEncoding(const std::string& text)
{
    const std::optional<std::string> bytes = latin1Bytes(text);
    return bytes && *bytes != text && utf8::wellFormed(*bytes) ? *bytes : text;
}

class CdTextReader
{
public:
    CdTextReader(const cdtext_t* cdtext, bool fromCueSheet)
        : m_cdtext(cdtext), m_fromCueSheet(fromCueSheet)
    {
    }

    CdText names(int track) const
    {
        return {field(CDTEXT_FIELD_TITLE, track), field(CDTEXT_FIELD_PERFORMER, track)};
    }

private:
    std::string field(cdtext_field_t which, int track) const
    {
        // libcdio gives CD-Text recoded to UTF-8.
        const char* text = cdtext_get_const(m_cdtext, which, static_cast<track_t>(track));
        if (!text)
            return {};
        return m_fromCueSheet ? undoneDoubleEncoding(text) : std::string(text);
    }

    const cdtext_t* m_cdtext;
    bool m_fromCueSheet;
};

} // namespace

void readCdText(CdIo_t* handle, int firstTrack, CdToc& toc)
{
    // The CD-Text belongs to the handle and lives as long as it does.
    const cdtext_t* cdtext = cdio_get_cdtext(handle);
    if (!cdtext)
        return;
    const CdTextReader reader(cdtext, cdio_get_driver_id(handle) == DRIVER_BINCUE);
    toc.disc = reader.names(0);
    for (std::size_t i = 0; i < toc.tracks.size(); ++i)
        toc.tracks[i].text = reader.names(firstTrack + static_cast<int>(i));
}

bool readCdTextPacks(const std::string& packs, CdToc& toc)
{
    cdtext_t* cdtext = cdtext_init();
    if (!cdtext)
        return false;
    std::vector<std::uint8_t> data(packs.begin(), packs.end());
    // Packs from an image may be anything; what libcdio says of them is
    // not for the terminal.
    std::string ignored;
    const CdioLogCapture quiet(ignored);
    const bool read = !data.empty() && cdtext_data_init(cdtext, data.data(), data.size()) == 0;
    if (read) {
        const CdTextReader reader(cdtext, false);
        auto fill = [](CdText& names, const CdText& found) {
            if (names.title.empty())
                names.title = found.title;
            if (names.performer.empty())
                names.performer = found.performer;
        };
        fill(toc.disc, reader.names(0));
        for (std::size_t i = 0; i < toc.tracks.size(); ++i)
            fill(toc.tracks[i].text, reader.names(static_cast<int>(i) + 1));
    }
    cdtext_destroy(cdtext);
    return read;
}
