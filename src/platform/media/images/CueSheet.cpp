/*
 * Turns the text of a cue sheet into a CueSheet. readCueSheetText fetches the bytes; parseCueSheet
 * deals with a UTF-16 byte order mark and hands the text to a SheetParser, which goes through it
 * line by line and picks a handler by the first word, with Words taking the line apart. Meaning
 * depends on the order of lines: an INDEX belongs to the latest TRACK and the latest FILE, and a
 * TITLE before the first TRACK names the disc. Parsing stops at the first problem, and the
 * caller's sheet is filled in only when all of it was accepted.
 */
#include "platform/media/images/CueSheet.h"

#include "platform/media/images/NameDecoder.h"
#include "platform/media/images/PlainFile.h"

#include <algorithm>
#include <cctype>

namespace {

std::string upper(std::string word)
{
    // The cast matters: std::toupper is undefined for negative values, which bytes above 127 can
    // be where char is signed.
    for (char& c : word)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

bool blank(char c)
{
    return c == ' ' || c == '\t';
}

// The lines of a sheet, ended by CR LF, LF or CR (or by the end of the text).
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    // A line break at the very end of the text adds no empty line after it.
    while (at < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        // CR LF is passed over as one ending; taken as two it would add an empty line and throw
        // off the line numbers in errors. Blank lines are kept for the same reason.
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

// One line taken apart word by word; a quoted word is taken whole without
// its quotes (to the end of the line when the closing quote is missing).
class Words
{
public:
    // Keeps a reference, so the line must outlive this object.
    explicit Words(const std::string& line) : m_line(line) {}

    bool startsQuoted()
    {
        skipBlanks();
        return m_at < m_line.size() && m_line[m_at] == '"';
    }

    bool atEnd()
    {
        skipBlanks();
        return m_at >= m_line.size();
    }

    // Returns an empty string at the end of the line but also for a quoted empty word; atEnd tells
    // the two apart.
    std::string next()
    {
        skipBlanks();
        if (m_at >= m_line.size())
            return {};
        if (m_line[m_at] == '"') {
            // There is no escape for a quote inside a quoted word: the next quote closes it.
            const std::size_t close = m_line.find('"', m_at + 1);
            const std::size_t end = close == std::string::npos ? m_line.size() : close;
            std::string word = m_line.substr(m_at + 1, end - m_at - 1);
            m_at = close == std::string::npos ? end : close + 1;
            return word;
        }
        const std::size_t start = m_at;
        while (m_at < m_line.size() && !blank(m_line[m_at]))
            ++m_at;
        return m_line.substr(start, m_at - start);
    }

    // The rest of the line as one text: a quoted word, or every word left
    // with the blanks between them (TITLE My Album).
    std::string rest()
    {
        skipBlanks();
        // Whatever follows the closing quote is left unread.
        if (m_at < m_line.size() && m_line[m_at] == '"')
            return next();
        std::size_t end = m_line.size();
        while (end > m_at && blank(m_line[end - 1]))
            --end;
        std::string text = m_line.substr(m_at, end - m_at);
        m_at = m_line.size();
        return text;
    }

    // The words left, for FILE lines written without quotes, whose name may
    // hold blanks and is followed by the type word.
    std::string upToLastWord(std::string& last)
    {
        // "My Disc.bin BINARY" gives the name "My Disc.bin" and the last word "BINARY". A single
        // word is returned as the name with last left empty, which parseFile reports as a missing
        // type. Since rest has already cut trailing blanks, the last blank is always followed by a
        // word.
        std::string text = rest();
        const std::size_t blankAt = text.find_last_of(" \t");
        if (blankAt == std::string::npos) {
            last.clear();
            return text;
        }
        last = text.substr(blankAt + 1);
        std::size_t end = blankAt;
        while (end > 0 && blank(text[end - 1]))
            --end;
        return text.substr(0, end);
    }

private:
    void skipBlanks()
    {
        while (m_at < m_line.size() && blank(m_line[m_at]))
            ++m_at;
    }

    const std::string& m_line;
    std::size_t m_at = 0;
};

// Callers run this before std::stoi or std::stol, which throw on text without digits or on a
// number too large; the limit on length rules out the latter, and signs are refused as well.
bool allDigits(const std::string& word, std::size_t most)
{
    if (word.empty() || word.size() > most)
        return false;
    for (const char c : word)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// A time written minutes:seconds:frames, in sectors; false with what is
// wrong in error.
bool parseTime(const std::string& word, long& sectors, std::string& error)
{
    const std::size_t first = word.find(':');
    // Without a first colon the search must not run: npos + 1 wraps to 0 and would start again at
    // the front of the word.
    const std::size_t second = first == std::string::npos ? first : word.find(':', first + 1);
    if (second == std::string::npos) {
        error = "the time must be written minutes:seconds:frames";
        return false;
    }
    const std::string minutes = word.substr(0, first);
    const std::string seconds = word.substr(first + 1, second - first - 1);
    const std::string frames = word.substr(second + 1);
    // A third colon ends up in the frames part and is refused here as a non-digit.
    if (!allDigits(minutes, 4) || !allDigits(seconds, 2) || !allDigits(frames, 2)) {
        error = "the time must be written minutes:seconds:frames in digits";
        return false;
    }
    const long s = std::stol(seconds);
    const long f = std::stol(frames);
    if (s > 59) {
        error = "the seconds part must be 0 to 59";
        return false;
    }
    if (f > 74) {
        error = "the frames part must be 0 to 74";
        return false;
    }
    // A second has 75 sectors: 03:10:20 is (3 * 60 + 10) * 75 + 20 = 14270. The largest time
    // accepted, 9999:59:74, is 44999999 and fits a 32-bit long.
    sectors = (std::stol(minutes) * 60 + s) * 75 + f;
    return true;
}

// Expects the word in upper case, and leaves type alone when it returns false.
bool fileTypeOf(const std::string& word, CueSheet::FileType& type)
{
    if (word == "BINARY") {
        type = CueSheet::FileType::Binary;
    } else if (word == "MOTOROLA") {
        type = CueSheet::FileType::Motorola;
    } else if (word == "WAVE" || word == "WAV" || word == "AIFF" || word == "FLAC" ||
               word == "MP3") {
        type = CueSheet::FileType::Decoded;
    } else {
        return false;
    }
    return true;
}

// A TRACK mode: audio, or a data track with the bytes its sectors take in a
// raw file. Modes not known here (MODEx/2xxx on enhanced CDs) are data
// tracks of whole sectors, so that the audio tracks around them still play.
void readMode(const std::string& mode, CueSheet::Track& track)
{
    track.mode = mode;
    track.audio = mode == "AUDIO";
    // Stays in force for AUDIO, for a mode without a slash and for a size not listed below. Every
    // size set in this function divides by 4, which CueLayout relies on when it turns sector bytes
    // into frames.
    track.sectorBytes = 2352;
    if (mode == "CDG") {
        track.sectorBytes = 2448;
        return;
    }
    const std::size_t slash = mode.find('/');
    if (slash == std::string::npos)
        return;
    const std::string size = mode.substr(slash + 1);
    // MODE1/2048 gives 2048, while MODE2/2400 matches nothing and keeps 2352.
    for (const int known : {2048, 2324, 2328, 2336, 2340, 2352})
        if (size == std::to_string(known))
            track.sectorBytes = known;
}

// Good for one sheet only: the name decoder is built from that sheet's whole text, and parse moves
// the collected result out at the end.
class SheetParser
{
public:
    explicit SheetParser(const std::string& text) : m_names(text) {}

    bool parse(const std::string& text, CueSheet& sheet, std::string& error)
    {
        const std::vector<std::string> lines = linesOf(text);
        for (std::size_t n = 0; n < lines.size(); ++n) {
            // Line number and text are set before the line is parsed because where() builds the
            // error prefix from them. m_text points into lines, so it is valid only while parse
            // runs.
            m_line = static_cast<int>(n) + 1;
            m_text = &lines[n];
            std::string problem;
            if (!parseLine(lines[n], problem)) {
                error = where() + problem;
                return false;
            }
        }
        if (m_sheet.tracks.empty()) {
            error = "it lists no tracks";
            return false;
        }
        // A sheet without a FILE line is read from the bin named like it.
        if (m_sheet.files.empty())
            m_sheet.files.push_back({"", "", CueSheet::FileType::Binary, 1});
        // This has to wait for the end of the sheet, since a track can gain INDEX lines until the
        // next TRACK line. CueLayout takes a track's start from its INDEX 01.
        for (const CueSheet::Track& track : m_sheet.tracks) {
            bool hasStart = false;
            for (const CueSheet::Index& index : track.indexes)
                hasStart = hasStart || index.number == 1;
            if (!hasStart) {
                error = "line " + std::to_string(track.line) + ": track " +
                        std::to_string(track.number) + " has no INDEX 01";
                return false;
            }
        }
        sheet = std::move(m_sheet);
        return true;
    }

private:
    // "line 14: INDEX 01 03:75:00: ", the line as written (in UTF-8, cut
    // short when long).
    std::string where() const
    {
        std::string shown = m_names.decode(*m_text);
        const std::size_t start = shown.find_first_not_of(' ');
        shown = start == std::string::npos ? "" : shown.substr(start);
        while (!shown.empty() && shown.back() == ' ')
            shown.pop_back();
        if (shown.size() > 72) {
            // The cut must not split a UTF-8 letter. If a two-byte letter fills bytes 71 and 72,
            // byte 72 is a continuation byte (10xxxxxx), so the cut moves back to 71 and the whole
            // letter is dropped.
            std::size_t cut = 72;
            while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
                --cut;
            shown = shown.substr(0, cut) + "...";
        }
        return "line " + std::to_string(m_line) + ": " + shown + ": ";
    }

    // The pointer is good until parseTrack adds the next track, which may move the vector's
    // contents.
    CueSheet::Track* track() { return m_sheet.tracks.empty() ? nullptr : &m_sheet.tracks.back(); }

    DiscLayout::Names& names()
    {
        return m_sheet.tracks.empty() ? m_sheet.disc : m_sheet.tracks.back().names;
    }

    bool parseLine(const std::string& line, std::string& error)
    {
        Words words(line);
        // Keywords match in any letter case. An empty line gives an empty keyword, matches nothing
        // below and is accepted.
        const std::string keyword = upper(words.next());
        if (keyword == "FILE")
            return parseFile(words, error);
        if (keyword == "TRACK")
            return parseTrack(words, error);
        if (keyword == "INDEX")
            return parseIndex(words, error);
        if (keyword == "PREGAP" || keyword == "POSTGAP") {
            if (!track()) {
                error = "it comes before the first TRACK line";
                return false;
            }
            // The time goes straight into the track, so a repeated PREGAP or POSTGAP line replaces
            // the earlier one.
            return parseTime(words.next(), keyword == "PREGAP" ? track()->pregap : track()->postgap,
                             error);
        }
        // An ISRC or FLAGS line before the first TRACK has nothing to apply to and is passed over,
        // unlike PREGAP, POSTGAP and INDEX, which are errors there.
        if (keyword == "TITLE")
            names().title = m_names.decode(words.rest());
        else if (keyword == "PERFORMER")
            names().performer = m_names.decode(words.rest());
        else if (keyword == "SONGWRITER")
            names().songwriter = m_names.decode(words.rest());
        else if (keyword == "CATALOG")
            m_sheet.catalog = m_names.decode(words.next());
        else if (keyword == "ISRC" && track())
            track()->isrc = m_names.decode(words.next());
        else if (keyword == "FLAGS" && track())
            parseFlags(words);
        else if (keyword == "CDTEXTFILE") {
            // The name is kept both in the sheet's bytes and decoded, because findCueFile tries
            // both spellings on disk.
            m_sheet.cdTextFile.name = words.rest();
            m_sheet.cdTextFile.decoded = m_names.decode(m_sheet.cdTextFile.name);
            m_sheet.cdTextFile.line = m_line;
        }
        // REM lines, and keywords of other programs, say nothing about
        // where the sound is.
        return true;
    }

    bool parseFile(Words& words, std::string& error)
    {
        CueSheet::File file;
        file.line = m_line;
        std::string type;
        // With quotes the name ends at the closing quote and the type is the next word; without
        // them only the last word can be the type, as the name may hold blanks.
        if (words.startsQuoted()) {
            file.name = words.next();
            type = words.next();
        } else {
            file.name = words.upToLastWord(type);
        }
        file.decoded = m_names.decode(file.name);
        // An empty name must not get through: it marks the entry that parse adds for a sheet
        // without FILE lines, which readCueImage reads from the bin named like the sheet.
        if (file.name.empty()) {
            error = "it names no file";
            return false;
        }
        if (!fileTypeOf(upper(type), file.type)) {
            error = type.empty()
                        ? "the data file " + file.decoded + " is given no type"
                        : "the data file " + file.decoded + " has the type \"" +
                              m_names.decode(type) +
                              "\", which is none of BINARY, MOTOROLA, WAVE, AIFF, FLAC and MP3";
            return false;
        }
        m_sheet.files.push_back(std::move(file));
        return true;
    }

    bool parseTrack(Words& words, std::string& error)
    {
        // Checked before the track is added, so the list never grows past MostTracks.
        if (m_sheet.tracks.size() >= static_cast<std::size_t>(DiscLayout::MostTracks)) {
            error = "the sheet has more than " + std::to_string(DiscLayout::MostTracks) +
                    " tracks, and a CD holds at most " + std::to_string(DiscLayout::MostTracks);
            return false;
        }
        const std::string number = words.next();
        // The digit test comes first so that std::stoi gets only one or two digits. The number is
        // kept as written and not compared here with the tracks before it.
        if (!allDigits(number, 2) || std::stoi(number) == 0) {
            error = "the track number must be 1 to 99";
            return false;
        }
        CueSheet::Track track;
        track.number = std::stoi(number);
        track.line = m_line;
        const std::string mode = upper(words.next());
        // A TRACK line without a mode counts as audio.
        readMode(mode.empty() ? "AUDIO" : mode, track);
        // From here on, track() and names() refer to this track, so the lines that follow describe
        // it.
        m_sheet.tracks.push_back(std::move(track));
        return true;
    }

    bool parseIndex(Words& words, std::string& error)
    {
        CueSheet::Track* current = track();
        if (!current) {
            error = "it comes before the first TRACK line";
            return false;
        }
        const std::string number = words.next();
        if (!allDigits(number, 2)) {
            error = "the index number must be 0 to 99";
            return false;
        }
        // The file is fixed now, from the FILE lines seen so far: after two of them it is number
        // 1, and with none the -1 is raised to 0. One track can therefore have its INDEX 00 in one
        // file and its INDEX 01 in the next.
        CueSheet::Index index;
        index.number = std::stoi(number);
        // An INDEX before any FILE line lies in the first file.
        index.file = std::max(static_cast<int>(m_sheet.files.size()) - 1, 0);
        index.line = m_line;
        // Equal numbers are refused too, but gaps are allowed: 1 may be followed by 3. Only
        // numbers are compared here; CueLayout::placeIndex checks that the times go up, as it
        // alone follows them across tracks.
        if (!current->indexes.empty() && index.number <= current->indexes.back().number) {
            error = "it comes after INDEX " +
                    std::string(current->indexes.back().number < 10 ? "0" : "") +
                    std::to_string(current->indexes.back().number) +
                    " of the same track, and a track's INDEX numbers go up";
            return false;
        }
        if (!parseTime(words.next(), index.sector, error))
            return false;
        current->indexes.push_back(index);
        return true;
    }

    void parseFlags(Words& words)
    {
        // Asks atEnd rather than waiting for an empty word, so a quoted empty word does not hide
        // the flags after it. Words that are no known flag are skipped. The caller has made sure
        // there is a track.
        while (!words.atEnd()) {
            const std::string flag = upper(words.next());
            if (flag == "DCP")
                track()->copyPermitted = true;
            else if (flag == "PRE")
                track()->preEmphasis = true;
            else if (flag == "4CH")
                track()->fourChannel = true;
            else if (flag == "SCMS")
                track()->serialCopy = true;
        }
    }

    const NameDecoder m_names;
    CueSheet m_sheet;
    int m_line = 0;
    const std::string* m_text = nullptr;
};

} // namespace

bool readCueSheetText(const std::string& path, std::string& text, std::string& error)
{
    std::string problem;
    if (!plainfile::read(path, LongestCueSheet, text, problem)) {
        // The problem text is a phrase that continues "it".
        error = "it " + problem;
        return false;
    }
    // The length 5 is given because the set contains a NUL, at which a plain C string would end; a
    // file of nothing but NULs and blanks thus counts as empty.
    if (text.find_first_not_of(std::string(" \t\r\n\0", 5)) == std::string::npos) {
        error = "the cue sheet is empty";
        return false;
    }
    return true;
}

bool parseCueSheet(const std::string& text, CueSheet& sheet, std::string& error)
{
    // Works on a copy, since the text is const and decodeByteOrderMark changes its argument in
    // place.
    std::string unicode = text;
    if (!NameDecoder::decodeByteOrderMark(unicode)) {
        error = "it starts with a UTF-16 byte order mark but is not valid UTF-16 text";
        return false;
    }
    // The decoder and the parser get the same converted text, so names are decoded from the very
    // bytes the decoder was built on.
    return SheetParser(unicode).parse(unicode, sheet, error);
}
