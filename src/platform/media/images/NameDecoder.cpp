#include "platform/media/images/NameDecoder.h"

#include "platform/media/images/CodePageGuess.h"
#include "platform/media/images/Utf8.h"

#include <array>
#include <cerrno>
#include <iconv.h>

namespace {

// text converted from code page `from` to UTF-8, or false when it holds a
// byte sequence the code page does not define.
bool convert(const std::string& text, const char* from, std::string& out)
{
    const iconv_t converter = ::iconv_open("UTF-8", from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    out.clear();
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    std::array<char, 4096> buffer;
    bool clean = true;
    while (inLeft > 0) {
        char* to = buffer.data();
        std::size_t toLeft = buffer.size();
        const std::size_t done = ::iconv(converter, &in, &inLeft, &to, &toLeft);
        out.append(buffer.data(), buffer.size() - toLeft);
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            clean = false;
            break;
        }
    }
    ::iconv_close(converter);
    return clean;
}

// Code points of UTF-8 text (which is well-formed).
template <typename Visit> void eachCodePoint(const std::string& text, Visit visit)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? c : c & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        visit(point);
        i += static_cast<std::size_t>(length);
    }
}

bool privateUse(char32_t c)
{
    return (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000;
}

bool control(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

bool asciiLetter(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool cyrillicLetter(char32_t c)
{
    return c >= 0x400 && c <= 0x4FF;
}

// Whether the bytes keep to what Japanese names use in Shift-JIS: pairs led
// by the JIS X 0208 rows (symbols, kana, kanji), no half-width katakana,
// user-defined or vendor rows; a Cyrillic or Western text read as Shift-JIS
// meets those at once. Windows-1252's quotes and dashes (0x91-0x97) and
// its letters à to ê (0xE0-0xEA) are Shift-JIS lead bytes too, so "It’s"
// would read as "It" and a kanji: a quote between two Latin letters, or
// such a letter right after one, is taken for what it is in Windows-1252.
bool plausibleShiftJis(const std::string& text)
{
    const auto letter = [&text](std::size_t at) {
        return asciiLetter(static_cast<unsigned char>(text[at]));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80)
            continue;
        const bool lead =
            (c >= 0x81 && c <= 0x84) || (c >= 0x88 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEA);
        if (!lead || i + 1 == text.size())
            return false;
        const bool afterLetter = i > 0 && letter(i - 1);
        if (afterLetter && (c >= 0xE0 || (c >= 0x91 && c <= 0x97 && letter(i + 1))))
            return false;
        ++i;
    }
    return true;
}

// Whether the bytes keep to GB2312, the common characters of GBK: both bytes
// of each pair 0xA1 to 0xFE, and no pair between two Latin letters.
bool plausibleGb2312(const std::string& text)
{
    const auto letter = [&text](std::size_t at) {
        return at < text.size() && asciiLetter(static_cast<unsigned char>(text[at]));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80)
            continue;
        if (c < 0xA1 || c > 0xF7 || i + 1 == text.size())
            return false;
        const auto trail = static_cast<unsigned char>(text[i + 1]);
        if (trail < 0xA1 || trail == 0xFF)
            return false;
        // Two Western letters inside a Latin word ("Açúcar") are no hanzi.
        if (i > 0 && letter(i - 1) && letter(i + 2))
            return false;
        ++i;
    }
    return true;
}

// Whether the text reads as Cyrillic: some word has two Cyrillic letters
// in a row, and no word mixes Latin and Cyrillic letters, as a Western name
// read as Windows-1251 does ("Motцrhead", or "Ђ" for a lone euro sign).
bool plausibleCyrillic(const std::string& utf8)
{
    bool latinInWord = false;
    bool cyrillicInWord = false;
    bool mixed = false;
    bool pair = false;
    int run = 0;
    eachCodePoint(utf8, [&](char32_t c) {
        if (asciiLetter(c)) {
            latinInWord = true;
            run = 0;
        } else if (cyrillicLetter(c)) {
            cyrillicInWord = true;
            pair = pair || ++run >= 2;
        } else if (c != '\'') {
            latinInWord = cyrillicInWord = false;
            run = 0;
        }
        mixed = mixed || (latinInWord && cyrillicInWord);
    });
    return pair && !mixed;
}

bool cleanUnicode(const std::string& utf8)
{
    bool clean = true;
    eachCodePoint(utf8, [&](char32_t c) {
        clean = clean && !privateUse(c) && (!control(c) || c == '\t' || c == '\n' || c == '\r');
    });
    return clean;
}

// uchardet's answers for scripts other than Latin, which it recognises by
// patterns a Latin text does not show.
bool distinctScript(const std::string& codePage)
{
    static const char* const scripts[] = {
        "SHIFT_JIS",   "EUC-JP",       "ISO-2022-JP",  "GB18030",     "BIG5",
        "EUC-TW",      "HZ-GB-2312",   "ISO-2022-CN",  "EUC-KR",      "UHC",
        "ISO-2022-KR", "JOHAB",        "WINDOWS-1251", "KOI8-R",      "IBM866",
        "IBM855",      "ISO-8859-5",   "MAC-CYRILLIC", "ISO-8859-7",  "WINDOWS-1253",
        "ISO-8859-8",  "WINDOWS-1255", "TIS-620",      "ISO-8859-11", "WINDOWS-1256",
        "ISO-8859-6",  "VISCII",       "WINDOWS-1258"};
    for (const char* script : scripts)
        if (codePage == script)
            return true;
    return false;
}

// Windows-1252 leaves five bytes undefined; they are dropped rather than
// refusing a name for them.
std::string withoutUndefined1252(const std::string& text)
{
    std::string kept;
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D)
            kept += byte;
    }
    return kept;
}

// Whether every run of bytes past ASCII reads as Cyrillic words in
// Windows-1251: letters only (0xC0-0xFF, Ё and ё), capitals only at the
// start of a run or throughout it. A few bytes of Cyrillic are easily taken
// for GBK or for uchardet's other guesses, and this shape is rare in those.
bool cyrillicShape(const std::string& text)
{
    const auto capital = [](unsigned char c) { return (c >= 0xC0 && c <= 0xDF) || c == 0xA8; };
    const auto small = [](unsigned char c) { return c >= 0xE0 || c == 0xB8; };
    bool any = false;
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80)
            ++end;
        bool allCapitals = true;
        for (std::size_t k = i; k < end; ++k) {
            const auto c = static_cast<unsigned char>(text[k]);
            if (!capital(c) && !small(c))
                return false;
            allCapitals = allCapitals && capital(c);
            if (k > i && capital(c) && !allCapitals)
                return false;
        }
        any = true;
        i = end;
    }
    return any;
}

std::size_t bytesPastAscii(const std::string& text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += static_cast<unsigned char>(c) >= 0x80;
    return count;
}

// Enough bytes past ASCII for uchardet's answer to be taken first; on fewer
// it often names a code page of another script.
constexpr std::size_t EnoughToDetect = 32;

std::string chooseCodePage(const std::string& text)
{
    if (utf8::wellFormed(text))
        return "UTF-8";
    std::string out;
    const auto decodes = [&text, &out](const char* codePage) {
        return convert(text, codePage, out) && cleanUnicode(out);
    };
    if (cyrillicShape(text) && decodes("CP1251") && plausibleCyrillic(out))
        return "CP1251";
    const std::string guess = guessedCodePage(text);
    const bool distinct = distinctScript(guess);
    if (distinct && bytesPastAscii(text) >= EnoughToDetect && decodes(guess.c_str()))
        return guess;
    if (plausibleShiftJis(text) && decodes("CP932"))
        return "CP932";
    if (plausibleGb2312(text) && decodes("GBK"))
        return "GBK";
    if (distinct && decodes(guess.c_str()))
        return guess;
    if (decodes("CP1251") && plausibleCyrillic(out))
        return "CP1251";
    return "CP1252";
}

} // namespace

NameDecoder::NameDecoder(const std::string& text) : m_codePage(chooseCodePage(text)) {}

std::string NameDecoder::decode(const std::string& raw) const
{
    std::string utf8;
    if (m_codePage == "UTF-8")
        utf8 = raw;
    else if (!convert(m_codePage == "CP1252" ? withoutUndefined1252(raw) : raw, m_codePage.c_str(),
                      utf8))
        convert(withoutUndefined1252(raw), "CP1252", utf8);
    std::string clean;
    for (const char byte : utf8) {
        const auto c = static_cast<unsigned char>(byte);
        if (c == '\t')
            clean += ' ';
        else if (c >= 0x20 && c != 0x7F)
            clean += byte;
    }
    // C1 controls are two bytes in UTF-8, C2 80 to C2 9F.
    std::string kept;
    for (std::size_t i = 0; i < clean.size(); ++i) {
        if (static_cast<unsigned char>(clean[i]) == 0xC2 && i + 1 < clean.size() &&
            static_cast<unsigned char>(clean[i + 1]) < 0xA0) {
            ++i;
            continue;
        }
        kept += clean[i];
    }
    return kept;
}

bool NameDecoder::decodeByteOrderMark(std::string& text)
{
    const auto starts = [&text](const char* mark, std::size_t length) {
        return text.compare(0, length, mark, length) == 0;
    };
    if (starts("\xEF\xBB\xBF", 3)) {
        text.erase(0, 3);
        return true;
    }
    const char* from = starts("\xFF\xFE", 2)   ? "UTF-16LE"
                       : starts("\xFE\xFF", 2) ? "UTF-16BE"
                                               : nullptr;
    if (!from)
        return true;
    std::string utf8;
    if (text.size() % 2 != 0 || !convert(text.substr(2), from, utf8))
        return false;
    text = std::move(utf8);
    return true;
}
