/*
 * Checks that names stored as raw bytes come back as the text they were written as. The tests put
 * a UTF-8 literal into a code page, build a decoder over the sheet text around it, then decode the
 * bytes and compare the result with the literal. Byte order marks go another way: a static call
 * rewrites a whole text in place and reports whether it could.
 */
#include "platform/media/images/NameDecoder.h"

#include "EncodedText.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char* codePage;
    const char* name;
};

// Short names are where detection is unsure: each must come back as it was
// written, and a Western name must not turn Cyrillic or Chinese, nor the
// other way round.
TEST(NameDecoder, ShortNamesInEachCodePageComeBackAsWritten)
{
    const std::vector<Case> cases{
        {"CP1251", "Альбом"},
        {"CP1251", "Кино"},
        {"CP1251", "Группа крови"},
        {"CP1252", "Motörhead"},
        {"CP1252", "It’s – Ace"},
        {"CP1252", "Café “Noir” …"},
        {"CP1252", "Ärzte"},
        {"CP1252", "It’s Mine"},
        {"CP1252", "Rock’n’Roll"},
        {"CP1252", "Les Misérables"},
        {"CP1252", "100 €"},
        {"CP1252", "Açúcar"},
        {"CP932", "ソニー"},
        {"CP932", "CDアルバム"},
        {"CP932", "東京"},
        {"CP932", "ひこうき雲"},
        {"CP932", "ベルベット・イースター"},
        {"GBK", "红豆"},
        {"GBK", "只爱陌生人"},
        {"UTF-8", "Motörhead – Альбом 東京"},
    };
    for (const Case& c : cases) {
        const std::string raw = encodedText(c.name, c.codePage);
        const std::string sheet = "TITLE \"" + raw + "\"\n";
        // The sheet is this one TITLE line, so the name's few bytes are nearly all there is to
        // judge by.
        EXPECT_EQ(NameDecoder(sheet).decode(raw), c.name) << c.codePage;
    }
}

// A whole sheet gives uchardet enough to go on.
TEST(NameDecoder, NamesOfALongerSheetAreReadInItsCodePage)
{
    const std::vector<Case> cases{
        {"CP1251", "Кино  /  Группа крови  /  Закрыть за мной дверь  /  Спокойная ночь"},
        {"CP932", "松任谷由実  /  ひこうき雲  /  ベルベット・イースター  /  雨の街を"},
        {"GBK", "王菲  /  只爱陌生人  /  红豆  /  人间"},
        {"CP1252",
         "Motörhead  /  It’s – Ace of Spades  /  Don’t – stop  /  Love Me Like a Reptile"},
    };
    for (const Case& c : cases) {
        const std::string raw = encodedText(c.name, c.codePage);
        const NameDecoder decoder("REM  /  PERFORMER \"" + raw + "\"  /  ");
        EXPECT_EQ(decoder.decode(raw), c.name) << c.codePage << " read as " << decoder.codePage();
    }
}

TEST(NameDecoder, ControlCharactersNeverReachAName)
{
    const NameDecoder utf8("plain");
    // The tab becomes a space, while 0x01, 0x7F and U+0085 (C2 85 in UTF-8) vanish. The literal is
    // split because a hex escape swallows the hex digits after it, here the c.
    EXPECT_EQ(utf8.decode("a\tb\x01"
                          "c\x7f"
                          "d\xc2\x85"
                          "e"),
              "a bcde");
    // 0x81 is undefined in Windows-1252 and a control character in Latin-1.
    const std::string western = "Caf\xe9 \x81"
                                "x";
    EXPECT_EQ(NameDecoder(western).decode(western), "Café x");
}

TEST(NameDecoder, ByteOrderMarksAreReadAndDropped)
{
    const std::string utf8 = "TITLE \"Альбом ’\"  /  ";
    // The last pair has no mark: the call still succeeds and leaves the text alone.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"\xEF\xBB\xBF" + utf8, utf8},
        {"\xFF\xFE" + encodedText(utf8, "UTF-16LE"), utf8},
        {"\xFE\xFF" + encodedText(utf8, "UTF-16BE"), utf8},
        {utf8, utf8},
    };
    for (const auto& [marked, plain] : cases) {
        std::string text = marked;
        EXPECT_TRUE(NameDecoder::decodeByteOrderMark(text));
        EXPECT_EQ(text, plain);
    }
    // The lengths are given because a plain literal would end at its first zero byte. Three bytes
    // after the mark leave half a UTF-16 unit over.
    std::string odd = std::string("\xFF\xFE", 2) + std::string("T\0I", 3);
    EXPECT_FALSE(NameDecoder::decodeByteOrderMark(odd)) << "an odd number of bytes";
    // Little-endian 00 D8 is 0xD800, a high surrogate with no low one after it.
    std::string lone =
        std::string("\xFF\xFE") + std::string("\x00\xD8", 2); // an unpaired surrogate
    EXPECT_FALSE(NameDecoder::decodeByteOrderMark(lone));
}

} // namespace
