/*
 * Parses the text of a cdrdao table of contents into a TocSheet without opening the data files it
 * names. Lexer cuts the text into tokens that carry their line, and Parser descends through them
 * with one token of lookahead: parse handles the disc's header, parseTrack a track up to the next
 * TRACK, and parseCdText and parseFile the parts inside. Times are turned into samples as they are
 * read, while CD-Text stays in raw bytes until its character set is settled. The first fault stops
 * the parse with a message, and the caller's sheet is filled only on success.
 */
#include "platform/media/images/TocSheet.h"

#include "platform/media/images/CdTextBytes.h"

#include <array>
#include <cctype>

namespace {

// One sector is 1/75 second, so 588 of these frames make a sector and 75 * 588 = 44100 make a
// second.
constexpr std::int64_t FramesPerSector = CdDrive::SectorFrames;
constexpr std::int64_t FramesPerSecond = 44100;
// No length is longer than a whole disc could be; the bound keeps every
// sum of lengths far from overflowing.
constexpr std::int64_t LongestFrames = std::int64_t{100} * 60 * FramesPerSecond;

// One lexical unit of the text. A fresh token has the kind End, so next only has to return it
// unchanged when the text runs out.
struct Token
{
    enum Kind
    {
        Word,
        Number,
        Msf,
        String,
        Open,  // {
        Close, // }
        Colon,
        Comma,
        Hash,
        End
    };
    Kind kind = End;
    std::string text; // a word, a number's digits, an MSF as written, a string decoded
    int line = 0;
    std::int64_t value = 0; // a number, or an MSF in frames
};

std::string lineText(int line)
{
    return "line " + std::to_string(line) + ": ";
}

// Walks the text once from front to back. It holds a view and not a copy, so the text must outlive
// it.
class Lexer
{
public:
    explicit Lexer(std::string_view text) : m_text(text) {}

    // Returns false only for text that makes no token. The end of the text is a success with kind
    // End, and further calls give End again. The line is noted after the blanks are skipped, so
    // that it is the token's own.
    bool next(Token& token, std::string& error)
    {
        skipBlanks();
        token = Token{};
        token.line = m_line;
        if (m_at >= m_text.size())
            return true;
        const char c = m_text[m_at];
        // The cast matters for bytes above 127: where char is signed they would be negative, for
        // which the character functions are undefined.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_')
            return word(token);
        if (std::isdigit(static_cast<unsigned char>(c)))
            return number(token, error);
        if (c == '"')
            return string(token, error);
        // What remains is a single character, stepped over before it is judged.
        ++m_at;
        switch (c) {
        case '{':
            token.kind = Token::Open;
            return true;
        case '}':
            token.kind = Token::Close;
            return true;
        case ':':
            token.kind = Token::Colon;
            return true;
        case ',':
            token.kind = Token::Comma;
            return true;
        case '#':
            token.kind = Token::Hash;
            return true;
        default:
            break;
        }
        error = lineText(m_line) + "the character " + shown(c) + " has no meaning here";
        return false;
    }

private:
    // A byte that cannot be printed is shown in hexadecimal so that the message stays readable:
    // the tab-like control byte 27 gives 0x1B.
    static std::string shown(char c)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isprint(byte))
            return std::string("'") + c + "'";
        static const char digits[] = "0123456789ABCDEF";
        return std::string("0x") + digits[byte >> 4] + digits[byte & 15];
    }

    void skipBlanks()
    {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '\n') {
                ++m_line;
                ++m_at;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++m_at;
            } else if (c == '/' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '/') {
                // The line break is left in place, so that the loop's next turn counts it.
                while (m_at < m_text.size() && m_text[m_at] != '\n')
                    ++m_at;
            } else {
                return;
            }
        }
    }

    // The caller has seen a letter or underscore; digits may follow, as in MODE1. A word ends at
    // the first other character, so TITLE"x" needs no blank between.
    bool word(Token& token)
    {
        const std::size_t from = m_at;
        while (m_at < m_text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_'))
            ++m_at;
        token.kind = Token::Word;
        token.text = std::string(m_text.substr(from, m_at - from));
        return true;
    }

    // Digits, at most 12 of them; their value.
    bool digits(std::int64_t& value, std::string& error)
    {
        const std::size_t from = m_at;
        value = 0;
        while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at]))) {
            // The test fires at the 13th digit, leading zeros included. Twelve digits stay below
            // 10^12, so the multiplication cannot overflow 64 bits.
            if (m_at - from >= 12) {
                error = lineText(m_line) + "the number " + std::string(m_text.substr(from, 12)) +
                        "... is too large";
                return false;
            }
            value = value * 10 + (m_text[m_at++] - '0');
        }
        return true;
    }

    // Looks ahead without moving m_at, and takes the end of the text as no digit.
    bool digitFollows(std::size_t at) const
    {
        return at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[at]));
    }

    // A number of samples, or minutes:seconds:frames.
    bool number(Token& token, std::string& error)
    {
        const std::size_t from = m_at;
        std::int64_t minutes = 0;
        if (!digits(minutes, error))
            return false;
        // An MSF is two colons each followed by a digit, with nothing between.
        std::size_t colon = m_at;
        // The whole shape is checked before anything is consumed, because a colon also separates
        // the entries of a LANGUAGE_MAP: 0:9 followed by a blank must come out as number, colon,
        // number, while 0:9:0 is a time.
        bool msf = colon < m_text.size() && m_text[colon] == ':' && digitFollows(colon + 1);
        if (msf) {
            std::size_t second = colon + 1;
            while (digitFollows(second))
                ++second;
            msf = second < m_text.size() && m_text[second] == ':' && digitFollows(second + 1);
        }
        if (!msf) {
            token.kind = Token::Number;
            token.value = minutes;
            token.text = std::string(m_text.substr(from, m_at - from));
            return true;
        }
        std::int64_t seconds = 0;
        std::int64_t frames = 0;
        // This steps over a colon that the lookahead has found, with a digit after it, so neither
        // part can be empty.
        ++m_at;
        if (!digits(seconds, error))
            return false;
        ++m_at;
        if (!digits(frames, error))
            return false;
        token.kind = Token::Msf;
        token.text = std::string(m_text.substr(from, m_at - from));
        // The ranges are tested after all three parts are read, so the message can quote the time
        // as written.
        if (seconds > 59) {
            error = lineText(m_line) + token.text + ": the seconds part must be 0 to 59";
            return false;
        }
        if (frames > 74) {
            error = lineText(m_line) + token.text + ": the frames part must be 0 to 74";
            return false;
        }
        if (minutes > 99) {
            error = lineText(m_line) + token.text + ": no disc lasts " + std::to_string(minutes) +
                    " minutes";
            return false;
        }
        // 00:02:00 is 150 sectors, or 88200 samples. The largest time, 99:59:74, is 449999 sectors
        // or 264599412 samples, just under LongestFrames.
        token.value = ((minutes * 60 + seconds) * 75 + frames) * FramesPerSector;
        return true;
    }

    // A quoted string; \ooo is the byte with that octal value, and a
    // backslash before any other character stands for that character.
    bool string(Token& token, std::string& error)
    {
        const int line = m_line;
        ++m_at;
        token.kind = Token::String;
        // Each turn takes one character or one escape. A string never runs past its line, so a
        // missing quote is reported where it occurs and does not swallow the text after it.
        while (true) {
            if (m_at >= m_text.size() || m_text[m_at] == '\n') {
                error = lineText(line) + "a string is not closed on the line it starts on";
                return false;
            }
            const char c = m_text[m_at++];
            if (c == '"')
                return true;
            if (c != '\\') {
                token.text += c;
                continue;
            }
            // Nothing is consumed here: the test at the top of the loop then sees the same line
            // break or end and fails.
            if (m_at >= m_text.size() || m_text[m_at] == '\n')
                continue; // reported as not closed
            // An escape takes one to three octal digits and stops at the first other character:
            // \101 is byte 65, and \18 is byte 1 followed by the character 8. Three digits can
            // reach 511, so the value is cut to its low 8 bits. The bytes are in the CD-Text
            // character set, not yet in UTF-8.
            if (m_text[m_at] >= '0' && m_text[m_at] <= '7') {
                int value = 0;
                for (int n = 0;
                     n < 3 && m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '7';
                     ++n)
                    value = value * 8 + (m_text[m_at++] - '0');
                token.text += static_cast<char>(value & 0xFF);
            } else {
                token.text += m_text[m_at++];
            }
        }
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    // Counts from 1 and grows in skipBlanks alone, as no token spans a line break.
    int m_line = 1;
};

// The character set of a CD_TEXT block's strings.
struct TextBlock
{
    cdtextbytes::Encoding encoding = cdtextbytes::Encoding::Latin1;
    TocSheet::Names names; // as the block's bytes, not yet UTF-8
    // Set once a LANGUAGE block with this number is opened, even if it holds no names.
    bool seen = false;
};

// Recursive descent over the tokens. m_token is the next one not yet used: a method that parses a
// construct begins with the construct's first token there and leaves the token after it. A false
// return means that the message is already written, so callers just pass it on.
class Parser
{
public:
    explicit Parser(std::string_view text) : m_lexer(text) {}

    // m_error must be set before the first advance, which hands it to the lexer. The result is
    // built in read and moved to the caller at the very end, so a failure leaves sheet as it was.
    bool parse(TocSheet& sheet, std::string& error)
    {
        m_error = &error;
        if (!advance())
            return false;
        TocSheet read;
        // CD-Text numbers its language blocks from 0 to 7, and the number is the index here.
        std::array<TextBlock, 8> discText{};
        while (m_token.kind != Token::End) {
            if (isWord("TRACK")) {
                if (read.tracks.size() == static_cast<std::size_t>(DiscLayout::MostTracks))
                    return fail("a CD holds at most 99 tracks, and this is a 100th");
                TocSheet::Track track;
                std::array<TextBlock, 8> trackText = discText;
                // A track inherits the character sets given for the disc but none of its names, so
                // a track without CD-Text stays nameless and does not take the disc's title.
                for (TextBlock& block : trackText)
                    block = TextBlock{block.encoding, {}, false};
                if (!parseTrack(track, trackText))
                    return false;
                track.names = names(trackText);
                read.tracks.push_back(std::move(track));
            } else if (!read.tracks.empty()) {
                return fail(describe() + " cannot follow a track's data");
            } else if (isWord("CD_DA") || isWord("CD_ROM") || isWord("CD_ROM_XA") ||
                       isWord("CD_I")) {
                read.type = isWord("CD_DA")       ? TocSheet::DiscType::Audio
                            : isWord("CD_ROM")    ? TocSheet::DiscType::Data
                            : isWord("CD_ROM_XA") ? TocSheet::DiscType::Xa
                                                  : TocSheet::DiscType::Interactive;
                if (!advance())
                    return false;
            } else if (isWord("CATALOG")) {
                if (!advance() || !expectString(read.catalog, "CATALOG"))
                    return false;
            } else if (isWord("CD_TEXT")) {
                if (!parseCdText(discText, true))
                    return false;
            } else {
                return fail(describe() + " is not a keyword of a cdrdao table of contents");
            }
        }
        // This fault belongs to the text as a whole, so its message names no line.
        if (read.tracks.empty()) {
            error = "it lists no tracks";
            return false;
        }
        // The disc's names are converted only now, when no later encoding keyword can change how
        // their bytes are read.
        read.disc = names(discText);
        sheet = std::move(read);
        return true;
    }

private:
    // Overwrites m_token, so a text, line or keyword that is needed later has to be copied first.
    bool advance() { return m_lexer.next(m_token, *m_error); }

    // Names the line of the current token, so it must be called before moving past the faulty one.
    // Where the parser has already moved on, the message is written with a line saved earlier.
    bool fail(const std::string& what)
    {
        *m_error = lineText(m_token.line) + what;
        return false;
    }

    bool isWord(const char* word) const
    {
        return m_token.kind == Token::Word && m_token.text == word;
    }

    std::string describe() const
    {
        switch (m_token.kind) {
        case Token::Word:
            return m_token.text;
        case Token::Number:
        case Token::Msf:
            return "the number " + m_token.text;
        case Token::String:
            return "a string";
        case Token::Open:
            return "'{'";
        case Token::Close:
            return "'}'";
        case Token::Colon:
            return "':'";
        case Token::Comma:
            return "','";
        case Token::Hash:
            return "'#'";
        case Token::End:
            break;
        }
        return "the end of the file";
    }

    // Checks the current token and steps past it; what describes the wanted token in the message.
    bool expect(Token::Kind kind, const char* what)
    {
        if (m_token.kind != kind)
            return fail(std::string("expected ") + what + ", not " + describe());
        return advance();
    }

    bool expectString(std::string& text, const char* after)
    {
        if (m_token.kind != Token::String)
            return fail(std::string(after) + " must be followed by a quoted string, not " +
                        describe());
        text = m_token.text;
        return advance();
    }

    // A length or a position: minutes:seconds:frames, or a count of samples.
    bool time(std::int64_t& frames, const char* after)
    {
        // Both forms already hold samples in value, so they need no distinction here.
        if (m_token.kind != Token::Msf && m_token.kind != Token::Number)
            return fail(std::string(after) +
                        " must be followed by a time (minutes:seconds:frames "
                        "or samples), not " +
                        describe());
        // A plain number may have twelve digits, so it needs this bound of 264600000 samples, or
        // 100 minutes. A minutes:seconds:frames time is always below it.
        if (m_token.value > LongestFrames)
            return fail(m_token.text + " is longer than a CD can be");
        frames = m_token.value;
        return advance();
    }

    // Tells whether an optional time is present, without consuming it.
    bool timeFollows() const { return m_token.kind == Token::Msf || m_token.kind == Token::Number; }

    static TocSheet::Names names(const std::array<TextBlock, 8>& blocks)
    {
        // The names are those of the first language block given.
        for (const TextBlock& block : blocks) {
            // The search goes by block number and not by the order in the text: if blocks 1 and 0
            // are both given, block 0 wins even when it was written second. A name missing from
            // the chosen block stays empty and is not taken from another.
            if (!block.seen)
                continue;
            const auto utf8 = [&block](const std::string& bytes) {
                return cdtextbytes::toUtf8(bytes, block.encoding);
            };
            const TocSheet::Names& n = block.names;
            return {utf8(n.title),    utf8(n.performer), utf8(n.songwriter),
                    utf8(n.composer), utf8(n.arranger),  utf8(n.message)};
        }
        return {};
    }

    // Writes encoding only when the current word is one of these keywords, and leaves the word for
    // the caller to step over.
    bool encodingOf(cdtextbytes::Encoding& encoding)
    {
        // ASCII shares the Latin-1 entry because its 128 characters have the same codes there.
        static const std::pair<const char*, cdtextbytes::Encoding> known[] = {
            {"ENCODING_ISO_8859_1", cdtextbytes::Encoding::Latin1},
            {"ENCODING_ASCII", cdtextbytes::Encoding::Latin1},
            {"ENCODING_MS_JIS", cdtextbytes::Encoding::ShiftJis},
            {"ENCODING_KOREAN", cdtextbytes::Encoding::Korean},
            {"ENCODING_MANDARIN", cdtextbytes::Encoding::Mandarin},
            {"ENCODING_UTF8", cdtextbytes::Encoding::Utf8},
            {"ENCODING_UTF_8", cdtextbytes::Encoding::Utf8},
        };
        for (const auto& [word, value] : known)
            if (isWord(word)) {
                encoding = value;
                return true;
            }
        return false;
    }

    // { 1, 2, 3 }: the binary form of a CD-Text item.
    bool skipBytes()
    {
        // Steps past the opening brace, which the caller has seen but not consumed.
        if (!advance())
            return false;
        while (m_token.kind != Token::Close) {
            // The lexer has no negative numbers, so the upper bound is enough. The end of the text
            // is no number either and fails here, which keeps an unclosed list from looping.
            if (m_token.kind != Token::Number || m_token.value > 255)
                return fail("a CD-Text item's bytes must be numbers from 0 to 255, not " +
                            describe());
            if (!advance())
                return false;
            // Commas are optional: { 1 2 } reads like { 1, 2 }.
            if (m_token.kind == Token::Comma && !advance())
                return false;
        }
        return advance();
    }

    // LANGUAGE_MAP { 0 : EN  1 : 9 }
    bool parseLanguageMap()
    {
        // The map is checked for its form and then dropped, as names are chosen by block number
        // and not by language.
        if (!advance() || !expect(Token::Open, "'{' after LANGUAGE_MAP"))
            return false;
        while (m_token.kind != Token::Close) {
            cdtextbytes::Encoding ignored;
            // An encoding keyword inside the map is stepped over and changes no block.
            if (encodingOf(ignored)) {
                if (!advance())
                    return false;
                continue;
            }
            if (m_token.kind != Token::Number || m_token.value > 7)
                return fail("a LANGUAGE_MAP entry starts with a block number from 0 to 7, not " +
                            describe());
            if (!advance() || !expect(Token::Colon, "':' in a LANGUAGE_MAP entry"))
                return false;
            // The code may be a number such as 9 or a word such as EN; its value is not looked at.
            if (m_token.kind != Token::Number && m_token.kind != Token::Word)
                return fail("a LANGUAGE_MAP entry ends with a language code, not " + describe());
            if (!advance())
                return false;
            if (m_token.kind == Token::Comma && !advance())
                return false;
        }
        return advance();
    }

    // CD_TEXT { [LANGUAGE_MAP {...}] LANGUAGE n { items } ... }
    bool parseCdText(std::array<TextBlock, 8>& blocks, bool disc)
    {
        // Kept for the message when the text ends too early, since the line of the opening keyword
        // helps more than the last line.
        const int line = m_token.line;
        if (!advance() || !expect(Token::Open, "'{' after CD_TEXT"))
            return false;
        while (m_token.kind != Token::Close) {
            if (m_token.kind == Token::End)
                return fail("the file ends inside the CD_TEXT block of line " +
                            std::to_string(line));
            cdtextbytes::Encoding encoding;
            // A LANGUAGE_MAP is accepted for the disc alone; inside a track it falls through to
            // the error below.
            if (disc && isWord("LANGUAGE_MAP")) {
                if (!parseLanguageMap())
                    return false;
            } else if (encodingOf(encoding)) {
                // Outside a LANGUAGE block the keyword sets all eight blocks, including those
                // already read, whose bytes are still unconverted.
                for (TextBlock& block : blocks)
                    block.encoding = encoding;
                if (!advance())
                    return false;
            } else if (isWord("LANGUAGE")) {
                if (!advance())
                    return false;
                if (m_token.kind != Token::Number || m_token.value > 7)
                    return fail("LANGUAGE must be followed by a block number from 0 to 7, not " +
                                describe());
                // The range check above keeps the index inside the array. A second LANGUAGE with
                // the same number adds to the same block, and a repeated item replaces the earlier
                // one.
                TextBlock& block = blocks[static_cast<std::size_t>(m_token.value)];
                if (!advance() || !parseLanguage(block))
                    return false;
            } else {
                return fail(describe() + " does not belong in a CD_TEXT block");
            }
        }
        return advance();
    }

    // Returns the field that an item fills, or null for an item whose text is read but not kept.
    static std::string* textItem(TocSheet::Names& names, const std::string& item)
    {
        if (item == "TITLE")
            return &names.title;
        if (item == "PERFORMER")
            return &names.performer;
        if (item == "SONGWRITER")
            return &names.songwriter;
        if (item == "COMPOSER")
            return &names.composer;
        if (item == "ARRANGER")
            return &names.arranger;
        if (item == "MESSAGE")
            return &names.message;
        return nullptr;
    }

    // The items of one language block. Every pack type is read (DISC_ID,
    // GENRE, TOC_INFO1, SIZE_INFO, UPC_EAN, ISRC, ...: as a string or as
    // { bytes }); the disc keeps the names.
    bool parseLanguage(TextBlock& block)
    {
        const int line = m_token.line;
        if (!expect(Token::Open, "'{' after LANGUAGE and its number"))
            return false;
        block.seen = true;
        while (m_token.kind != Token::Close) {
            if (m_token.kind == Token::End)
                return fail("the file ends inside the LANGUAGE block of line " +
                            std::to_string(line));
            // Here the keyword applies to this block alone. It may also follow the names, because
            // they are converted after the whole block is read.
            if (encodingOf(block.encoding)) {
                if (!advance())
                    return false;
                continue;
            }
            if (m_token.kind != Token::Word)
                return fail("expected a CD-Text item such as TITLE, not " + describe());
            const std::string item = m_token.text;
            if (!advance())
                return false;
            // The binary form is skipped for names as well: TITLE { 65, 66 } leaves the title as
            // it was.
            if (m_token.kind == Token::Open) {
                if (!skipBytes())
                    return false;
            } else if (m_token.kind == Token::String) {
                if (std::string* field = textItem(block.names, item))
                    *field = m_token.text;
                if (!advance())
                    return false;
            } else {
                return fail("the CD-Text item " + item +
                            " must be followed by a quoted string or { bytes }, not " + describe());
            }
        }
        return advance();
    }

    static bool modeOf(const std::string& word, bool& audio, int& sectorBytes)
    {
        // The number is the bytes that one sector takes in the data file, which serves to turn
        // byte counts into sectors. It differs by mode because some files leave out the sync,
        // header or error correction bytes of the 2352-byte sector.
        static const std::pair<const char*, int> modes[] = {
            {"AUDIO", 2352},       {"MODE0", 2336},          {"MODE1", 2048},
            {"MODE1_RAW", 2352},   {"MODE2", 2336},          {"MODE2_FORM1", 2048},
            {"MODE2_FORM2", 2324}, {"MODE2_FORM_MIX", 2336}, {"MODE2_RAW", 2352},
        };
        for (const auto& [name, bytes] : modes)
            if (word == name) {
                audio = word == "AUDIO";
                sectorBytes = bytes;
                return true;
            }
        return false;
    }

    // TRACK mode [RW | RW_RAW], its flags, names, and data.
    bool parseTrack(TocSheet::Track& track, std::array<TextBlock, 8>& text)
    {
        // Kept in the track because faults of its START and indexes show up only when the disc is
        // laid out, long after this token is gone.
        track.line = m_token.line;
        if (!advance())
            return false;
        if (m_token.kind != Token::Word || !modeOf(m_token.text, track.audio, track.sectorBytes))
            return fail("TRACK must be followed by a mode such as AUDIO or MODE1, not " +
                        describe());
        if (!advance())
            return false;
        if (isWord("RW") || isWord("RW_RAW")) {
            if (track.audio)
                return fail("the track carries subchannel data beside its audio, which cannot be "
                            "played");
            // The subchannel bytes are stored after each sector, so a MODE1 sector grows from 2048
            // to 2144 bytes in the file.
            track.sectorBytes += 96;
            if (!advance())
                return false;
        }
        // True once PREGAP or START has fixed where the track starts, as a second one would
        // contradict it.
        bool started = false;
        std::int64_t length = 0; // of the pieces so far, when all have a known length
        bool openEnded = false;
        // The next TRACK is left as the current token, so that parse can begin the next track with
        // it.
        while (m_token.kind != Token::End && !isWord("TRACK")) {
            if (isWord("NO")) {
                if (!advance())
                    return false;
                if (!isWord("COPY") && !isWord("PRE_EMPHASIS"))
                    return fail("NO must be followed by COPY or PRE_EMPHASIS, not " + describe());
                if (!advance())
                    return false;
            } else if (isWord("COPY") || isWord("PRE_EMPHASIS")) {
                (isWord("COPY") ? track.copyPermitted : track.preEmphasis) = true;
                if (!advance())
                    return false;
            } else if (isWord("TWO_CHANNEL_AUDIO") || isWord("FOUR_CHANNEL_AUDIO")) {
                track.fourChannels = isWord("FOUR_CHANNEL_AUDIO");
                if (!advance())
                    return false;
            } else if (isWord("ISRC")) {
                if (!advance() || !expectString(track.isrc, "ISRC"))
                    return false;
            } else if (isWord("CD_TEXT")) {
                if (!parseCdText(text, false))
                    return false;
            } else if (isWord("PREGAP")) {
                // PREGAP is shorthand for a silence with START right after it: PREGAP 00:02:00
                // adds a silent piece of 88200 samples and sets the start to 88200 as well. It
                // therefore has to be the first piece.
                if (!track.pieces.empty() || started)
                    return fail("PREGAP must come before the track's data and its START");
                TocSheet::Piece silence;
                silence.line = m_token.line;
                if (!advance() || !time(silence.length, "PREGAP"))
                    return false;
                track.pieces.push_back(silence);
                track.start = length = silence.length;
                started = true;
            } else if (isWord("START")) {
                if (started)
                    return fail("the track has a second START or a PREGAP and a START");
                const int line = m_token.line;
                if (!advance())
                    return false;
                // Without a time, START means after the data given so far. If that data includes a
                // file of unknown length the sum is not known yet, so NoLength is stored, and
                // startPieces records how many pieces lie before the START for the layout to
                // measure.
                track.start = openEnded ? TocSheet::NoLength : length;
                track.startPieces = track.pieces.size();
                // A time given after START replaces the value derived from the pieces.
                if (timeFollows() && !time(track.start, "START"))
                    return false;
                // With a piece of unknown length this cannot be judged here; the layout tests the
                // start against the track's real end.
                if (!openEnded && track.start > length) {
                    *m_error = lineText(line) + "START lies after the data given before it";
                    return false;
                }
                started = true;
            } else if (isWord("INDEX")) {
                std::int64_t at = 0;
                if (!advance() || !time(at, "INDEX"))
                    return false;
                // Stored as written, counted from START. Whether it falls inside the track is
                // tested at layout.
                track.indexes.push_back(at);
            } else if (isWord("SILENCE") || isWord("ZERO")) {
                // Noted before advance replaces the keyword.
                const bool zero = isWord("ZERO");
                TocSheet::Piece silence;
                silence.line = m_token.line;
                if (!advance())
                    return false;
                // ZERO may name the data mode and subchannel mode of its sectors.
                bool audio;
                int bytes;
                // The mode words are recognized and dropped, since silence is the same in any
                // mode. The loop ends at the first token that is not one of them, which must then
                // be the time.
                while (zero && m_token.kind == Token::Word &&
                       (modeOf(m_token.text, audio, bytes) || isWord("RW") || isWord("RW_RAW")))
                    if (!advance())
                        return false;
                if (!time(silence.length, zero ? "ZERO" : "SILENCE"))
                    return false;
                length += silence.length;
                // The piece's file name stays empty, and by that the layout knows it for silence.
                track.pieces.push_back(silence);
            } else if (isWord("FILE") || isWord("AUDIOFILE") || isWord("DATAFILE")) {
                TocSheet::Piece piece;
                if (!parseFile(track, piece))
                    return false;
                // A piece that runs to the end of its file is the last one
                // whose length is known only when the file is opened.
                if (piece.length != TocSheet::NoLength)
                    length += piece.length;
                else
                    openEnded = true;
                track.pieces.push_back(piece);
            } else if (isWord("FIFO")) {
                return fail("FIFO reads the data from a program as the disc is written, which a "
                            "player cannot do");
            } else {
                return fail(describe() + " does not belong in a track");
            }
        }
        if (track.pieces.empty()) {
            *m_error = lineText(track.line) + "the track holds no data";
            return false;
        }
        return true;
    }

    // FILE/AUDIOFILE "name" [#offset] start [length];
    // DATAFILE "name" [#offset] [length].
    bool parseFile(const TocSheet::Track& track, TocSheet::Piece& piece)
    {
        // The keyword is remembered in both forms because the token is gone when the start and the
        // messages need it.
        const bool dataFile = isWord("DATAFILE");
        const std::string keyword = m_token.text;
        piece.line = m_token.line;
        // In a data track FILE and AUDIOFILE also deliver sectors as bytes, so they are marked
        // like DATAFILE.
        piece.dataFile = dataFile || !track.audio;
        if (!advance())
            return false;
        if (m_token.kind != Token::String)
            return fail(keyword + " must be followed by the data file's name in quotes, not " +
                        describe());
        piece.file = m_token.text;
        if (piece.file.empty())
            return fail(keyword + " names no file");
        if (piece.file == "-")
            return fail(keyword + " \"-\" reads the data from standard input, which a player "
                                  "cannot do");
        if (!advance())
            return false;
        if (m_token.kind == Token::Hash) {
            if (!advance())
                return false;
            if (m_token.kind != Token::Number)
                return fail("'#' must be followed by a byte offset, not " + describe());
            // The offset stays in bytes, unlike the times, and is tested at layout for falling
            // between samples.
            piece.byteOffset = m_token.value;
            if (!advance())
                return false;
        }
        // FILE and AUDIOFILE require a start, so the first time after the name is that and a
        // second one is the length. DATAFILE has no start, so its only time is the length.
        if (!dataFile) {
            if (!time(piece.start, keyword.c_str()))
                return false;
        }
        if (timeFollows()) {
            // A data track's length in samples would not be a whole number
            // of its sectors: there a plain number counts bytes.
            const bool bytes = piece.dataFile && m_token.kind == Token::Number;
            // Saved because time moves on to the next token, which may stand on a later line.
            const int line = m_token.line;
            if (!time(piece.length, keyword.c_str()))
                return false;
            if (bytes) {
                if (piece.length % track.sectorBytes != 0) {
                    *m_error = lineText(line) +
                               "the data's length is not a whole number of the track's " +
                               std::to_string(track.sectorBytes) + "-byte sectors";
                    return false;
                }
                // Bytes become sectors and then samples at 588 a sector, so that lengths can be
                // summed whatever the mode: 20480 bytes of MODE1 are 10 sectors, stored as 5880.
                // The layout turns this back into the file's own sector size.
                piece.length = piece.length / track.sectorBytes * FramesPerSector;
            }
        }
        return true;
    }

    Lexer m_lexer;
    Token m_token;
    // Points to the caller's string and is null until parse sets it, so no other method may run
    // before that.
    std::string* m_error = nullptr;
};

} // namespace

bool parseTocSheet(std::string_view text, TocSheet& sheet, std::string& error)
{
    // Tested before any parsing, so a binary file gets a plain message and not a complaint about
    // some odd character.
    if (text.find('\0') != std::string_view::npos) {
        error = "it is not a text file";
        return false;
    }
    return Parser(text).parse(sheet, error);
}
