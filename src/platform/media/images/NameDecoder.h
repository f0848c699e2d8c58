#pragma once

#include <string>

// Turns the names an image carries into UTF-8, whatever code page the
// program that wrote it used. The code page is chosen once for the whole
// text the names come from (a cue sheet), since a sheet is written in one:
// valid UTF-8 stays as it is; otherwise uchardet guesses, and its guess is
// taken when it names a code page of a script of its own (Cyrillic, Greek,
// Japanese, Chinese, Korean, ...) and the text has enough bytes past ASCII
// for it to tell. Where it is unsure (short text, no answer, or one of the
// Latin code pages it confuses) the first of Shift-JIS, GBK and
// Windows-1251 that decodes the text cleanly and plausibly wins, and
// Windows-1252 otherwise; never Latin-1, which turns the quotes and dashes
// of 0x80-0x9F into control characters. Text shaped like Cyrillic words
// (letters of 0xC0-0xFF, capitals first) is tried as Windows-1251 before
// all of these, since a few Cyrillic bytes also decode cleanly as GBK.
class NameDecoder
{
public:
    // Learns the code page from text, all of the sheet's bytes.
    explicit NameDecoder(const std::string& text);

    // raw in UTF-8, with tabs as blanks and no control characters.
    std::string decode(const std::string& raw) const;

    // The iconv name of the code page chosen, "UTF-8" for UTF-8 text.
    const std::string& codePage() const { return m_codePage; }

    // Replaces text that starts with a byte order mark by its UTF-8 without
    // the mark (UTF-8, UTF-16 LE or BE). False when text after a UTF-16
    // mark is not valid UTF-16; text without a mark is left as it is.
    static bool decodeByteOrderMark(std::string& text);

private:
    std::string m_codePage;
};
