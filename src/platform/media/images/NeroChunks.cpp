#include "platform/media/images/NeroChunks.h"

#include "platform/media/images/DiscLayout.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// The chunks of a real image take a few kilobytes (CD-Text at most some
// tens); a table larger than this is not one.
constexpr std::uint64_t LargestChunkTable = 1 << 20;
constexpr int MostTracks = DiscLayout::MostTracks;
constexpr std::int64_t MostSectors = DiscLayout::MostSectors;

std::uint32_t be32(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint64_t be64(const std::uint8_t* p)
{
    return std::uint64_t{be32(p)} << 32 | be32(p + 4);
}

int bcd(std::uint8_t byte)
{
    return (byte >> 4) > 9 || (byte & 15) > 9 ? -1 : (byte >> 4) * 10 + (byte & 15);
}

// A chunk's name as the message gives it: its four letters when they are
// letters, else a word for it.
std::string chunkName(const std::uint8_t* id)
{
    for (int i = 0; i < 4; ++i)
        if (id[i] < 0x21 || id[i] > 0x7E)
            return "unnamed";
    return std::string(reinterpret_cast<const char*>(id), 4);
}

std::string trackName(int number)
{
    return "track " + std::to_string(number);
}

// Bytes of a fixed field, up to the first NUL, without trailing blanks.
std::string textField(const std::uint8_t* p, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(p), size);
    text.resize(std::min(text.find('\0'), text.size()));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    for (const char c : text)
        if (c < 0x20 || c > 0x7E)
            return {};
    return text;
}

// What the CUES/CUEX chunk says of a track: whether it holds audio.
struct CueFacts
{
    std::map<int, bool> audio;
};

class ChunkReader
{
public:
    ChunkReader(std::uint64_t chunkStart, std::string& error)
        : m_chunkStart(chunkStart), m_error(error)
    {
    }

    bool damaged(const std::string& what)
    {
        m_error = "it is damaged: " + what;
        return false;
    }

    // CUES (version 1) and CUEX (version 2): 8-byte entries of the disc's
    // subchannel table, one for each index of each track.
    bool cues(const std::string& name, const std::uint8_t* data, std::uint32_t length)
    {
        if (length % 8 != 0)
            return damaged("its " + name + " chunk is not a whole number of 8-byte entries");
        for (std::uint32_t at = 0; at < length; at += 8) {
            const std::uint8_t* entry = data + at;
            if (entry[1] == 0x00 || entry[1] == 0xAA)
                continue; // lead-in and lead-out
            // The upper half of the first byte is the track's control
            // field; its data bit tells data tracks from audio. An entry
            // whose track is no BCD number says nothing of any track.
            const int track = bcd(entry[1]);
            if (track >= 1)
                m_cues.audio[track] = (entry[0] & 0x40) == 0;
        }
        return true;
    }

    // DAOI (version 1) and DAOX (version 2): the disc-at-once layout, a
    // 22-byte head and an entry for each track with its three offsets.
    bool dao(const std::string& name, const std::uint8_t* data, std::uint32_t length, bool wide)
    {
        constexpr std::uint32_t Head = 22;
        const std::uint32_t entryBytes = wide ? 42 : 30;
        if (length < Head)
            return damaged("its " + name + " chunk is too short to hold its head");
        const int first = data[20];
        const int last = data[21];
        if (first < 1 || last < first || last > MostTracks)
            return damaged("its " + name + " chunk numbers its tracks " + std::to_string(first) +
                           " to " + std::to_string(last));
        const auto count = static_cast<std::uint32_t>(last - first + 1);
        if (length < Head + count * entryBytes)
            return damaged("its " + name + " chunk is too short for its " + std::to_string(count) +
                           " tracks");
        if (m_catalog.empty())
            m_catalog = textField(data + 4, 13);
        for (std::uint32_t t = 0; t < count; ++t) {
            const std::uint8_t* entry = data + Head + t * entryBytes;
            NeroChunks::Track track;
            track.isrc = textField(entry, 12);
            track.sectorBytes = entry[12] << 8 | entry[13];
            track.audio = entry[14] == 0x07;
            const std::uint8_t* offsets = entry + 18;
            if (wide) {
                track.pregapOffset = be64(offsets);
                track.dataOffset = be64(offsets + 8);
                track.endOffset = be64(offsets + 16);
            } else {
                track.pregapOffset = be32(offsets);
                track.dataOffset = be32(offsets + 4);
                track.endOffset = be32(offsets + 8);
            }
            if (!addTrack(track, true))
                return false;
        }
        return true;
    }

    // ETNF (version 1) and ETN2 (version 2): the track-at-once layout, an
    // entry for each track with its offset, length, mode and start sector.
    bool etn(const std::string& name, const std::uint8_t* data, std::uint32_t length, bool wide)
    {
        const std::uint32_t entryBytes = wide ? 32 : 20;
        if (length % entryBytes != 0)
            return damaged("its " + name + " chunk is not a whole number of " +
                           std::to_string(entryBytes) + "-byte entries");
        for (std::uint32_t at = 0; at < length; at += entryBytes) {
            const std::uint8_t* entry = data + at;
            const std::uint64_t offset = wide ? be64(entry) : be32(entry);
            const std::uint64_t size = wide ? be64(entry + 8) : be32(entry + 4);
            const std::uint32_t mode = be32(entry + (wide ? 16 : 8));
            const std::uint32_t start = be32(entry + (wide ? 20 : 12));
            NeroChunks::Track track;
            track.audio = mode == 7;
            track.sectorBytes = mode == 0 ? 2048 : mode == 2 || mode == 3 ? 2336 : 2352;
            if (size > m_chunkStart || offset > m_chunkStart - size)
                return damaged(trackName(trackCount() + 1) +
                               "'s data runs past the end of the file");
            track.pregapOffset = track.dataOffset = offset;
            track.endOffset = offset + size;
            if (start > static_cast<std::uint32_t>(MostSectors))
                return damaged("its " + name + " chunk starts " + trackName(trackCount() + 1) +
                               " past the end of any CD");
            track.start = static_cast<int>(start);
            if (!addTrack(track, false))
                return false;
        }
        return true;
    }

    void cdText(const std::uint8_t* data, std::uint32_t length)
    {
        m_cdText.assign(reinterpret_cast<const char*>(data), length);
    }

    bool finish(NeroChunks& image)
    {
        if (m_tracks.empty())
            return damaged("it has no DAOI, DAOX, ETNF or ETN2 chunk to say where its tracks are");
        for (std::size_t t = 0; t < m_tracks.size(); ++t) {
            const auto known = m_cues.audio.find(static_cast<int>(t) + 1);
            if (known != m_cues.audio.end())
                m_tracks[t].audio = known->second;
            if (m_tracks[t].audio && m_tracks[t].sectorBytes != 2352)
                return damaged(trackName(static_cast<int>(t) + 1) + " holds audio in " +
                               std::to_string(m_tracks[t].sectorBytes) +
                               "-byte sectors, and only 2352-byte audio sectors can be played");
        }
        image.tracks = std::move(m_tracks);
        image.leadOut = static_cast<int>(m_end);
        image.catalog = std::move(m_catalog);
        image.cdTextPacks = std::move(m_cdText);
        return true;
    }

private:
    int trackCount() const { return static_cast<int>(m_tracks.size()); }

    // Checks a track's offsets against the file and against the track
    // before it, and places it on the disc: a disc-at-once track right
    // after the one before it and its own pregap, a track-at-once track at
    // the start its entry gives.
    bool addTrack(NeroChunks::Track& track, bool contiguous)
    {
        const std::string name = trackName(trackCount() + 1);
        if (trackCount() == MostTracks)
            return damaged("it lists more than the 99 tracks a CD holds");
        const int bytes = track.sectorBytes;
        if (bytes != 2048 && bytes != 2324 && bytes != 2336 && bytes != 2352 && bytes != 2448)
            return damaged(name + " has sectors of " + std::to_string(bytes) +
                           " bytes, which no CD has");
        if (track.pregapOffset > track.dataOffset || track.dataOffset > track.endOffset)
            return damaged(name + "'s offsets are out of order");
        if (track.endOffset > m_chunkStart)
            return damaged(name + "'s data runs past the end of the file");
        // Disc-at-once tracks follow one another in the file as on the disc.
        if (contiguous && !m_tracks.empty() && track.pregapOffset < m_tracks.back().endOffset)
            return damaged(name + " starts before the track before it ends");
        if ((track.endOffset - track.dataOffset) % bytes != 0 ||
            (track.dataOffset - track.pregapOffset) % bytes != 0)
            return damaged(name + "'s data is not a whole number of its " + std::to_string(bytes) +
                           "-byte sectors");
        const auto sectors =
            static_cast<std::int64_t>((track.endOffset - track.dataOffset) / bytes);
        const auto pregap =
            static_cast<std::int64_t>((track.dataOffset - track.pregapOffset) / bytes);
        if (sectors == 0)
            return damaged(name + " holds no sectors");
        if (sectors > MostSectors || pregap > MostSectors)
            return damaged(name + " is longer than a CD can be");
        // Track 1's pregap lies before the disc's first sector.
        const std::int64_t start =
            contiguous ? (m_tracks.empty() ? 0 : m_end + pregap) : track.start;
        if (!m_tracks.empty() && start - (contiguous ? pregap : 0) < m_end)
            return damaged(name + " starts before the track before it ends");
        if (start + sectors > MostSectors)
            return damaged("its tracks last longer than a CD can");
        track.start = static_cast<int>(start);
        m_end = start + sectors;
        m_tracks.push_back(track);
        return true;
    }

    std::uint64_t m_chunkStart;
    std::string& m_error;
    std::vector<NeroChunks::Track> m_tracks;
    std::int64_t m_end = 0;
    CueFacts m_cues;
    std::string m_catalog;
    std::string m_cdText;
};

} // namespace

bool parseNeroChunks(std::uint64_t fileSize, const NeroBytes& read, NeroChunks& image,
                     std::string& error)
{
    // The footer: "NER5" and a 64-bit offset of the first chunk (version 2),
    // or "NERO" and a 32-bit one (version 1), in the file's last bytes.
    std::uint8_t footer[12] = {};
    std::uint64_t chunkStart = 0;
    std::uint64_t footerStart = 0;
    if (fileSize >= 12 && read(fileSize - 12, 12, footer) && std::memcmp(footer, "NER5", 4) == 0) {
        chunkStart = be64(footer + 4);
        footerStart = fileSize - 12;
    } else if (fileSize >= 8 && read(fileSize - 8, 8, footer) &&
               std::memcmp(footer, "NERO", 4) == 0) {
        chunkStart = be32(footer + 4);
        footerStart = fileSize - 8;
    } else {
        error = "it is not a Nero image: it does not end in a NERO or NER5 footer";
        return false;
    }
    ChunkReader chunks(chunkStart, error);
    if (chunkStart >= footerStart)
        return chunks.damaged("its footer points past the end of the file");
    if (footerStart - chunkStart > LargestChunkTable)
        return chunks.damaged("its chunk table is larger than any Nero image's");
    std::vector<std::uint8_t> table(static_cast<std::size_t>(footerStart - chunkStart));
    if (!read(chunkStart, table.size(), table.data())) {
        error = "its chunk table cannot be read";
        return false;
    }

    // Each chunk is a 4-letter name, a 32-bit length and that many bytes;
    // each step moves on by at least the 8 bytes of the chunk's head.
    std::size_t at = 0;
    while (at + 8 <= table.size()) {
        const std::uint8_t* head = table.data() + at;
        const std::string name = chunkName(head);
        const std::uint32_t length = be32(head + 4);
        if (length > table.size() - at - 8)
            return chunks.damaged("its " + name + " chunk runs past the end of the file");
        const std::uint8_t* data = head + 8;
        bool fine = true;
        // SINF (tracks in a session), MTYP (the medium) and chunks of later
        // versions say nothing the disc's layout needs.
        if (name == "END!")
            break;
        if (name == "CUES" || name == "CUEX")
            fine = chunks.cues(name, data, length);
        else if (name == "DAOI" || name == "DAOX")
            fine = chunks.dao(name, data, length, name == "DAOX");
        else if (name == "ETNF" || name == "ETN2")
            fine = chunks.etn(name, data, length, name == "ETN2");
        else if (name == "CDTX")
            chunks.cdText(data, length);
        if (!fine)
            return false;
        at += 8 + static_cast<std::size_t>(length);
    }
    return chunks.finish(image);
}
