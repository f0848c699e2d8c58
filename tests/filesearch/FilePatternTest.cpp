#include "filesearch/FilePattern.h"

#include "filesearch/NameKey.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char* pattern;
    const char* name;
    bool matches;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << '"' << c.pattern << "\" on \"" << c.name << '"';
}

class FilePatternTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(FilePatternTest, MatchesAsWildcardsSay)
{
    const Case& c = GetParam();
    const FilePattern pattern(QString::fromUtf8(c.pattern));
    EXPECT_EQ(pattern.matches(namekey::fold(c.name)), c.matches)
        << "pattern \"" << c.pattern << "\", name \"" << c.name << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Table, FilePatternTest,
    ::testing::Values(
        // "*.*" and the empty pattern take every name, dotless ones too.
        Case{"*.*", "README", true}, Case{"*.*", "a.b", true}, Case{"", "anything", true},
        Case{"   ", "anything", true}, Case{";", "anything", true}, Case{"*", "x", true},
        // Case does not matter, for ASCII and beyond.
        Case{"*.txt", "NOTES.TXT", true}, Case{"*.TXT", "notes.txt", true},
        Case{"Ä*", "äpfel", true},
        // "*" runs, "?" is one character (one, not one byte).
        Case{"*.txt", "a.txt.bak", false}, Case{"*.tx?", "a.txt", true},
        Case{"?.txt", "a.txt", true}, Case{"?.txt", "ab.txt", false}, Case{"?.txt", ".txt", false},
        Case{"?.txt", "é.txt", true}, Case{"*é?", "xéy", true}, Case{"*?é", "aé", true},
        Case{"a*b*c", "aXbYc", true}, Case{"a*b*c", "aXbYcZ", false}, Case{"a*", "ba", false},
        Case{"*a*a", "banana", true},
        // Everything else is literal.
        Case{"[ab].txt", "[ab].txt", true}, Case{"[ab].txt", "a.txt", false},
        Case{"my file.txt", "My File.txt", true},
        // Parts separated by ";", blanks around them ignored, empty parts skipped.
        Case{"*.txt;*.doc", "x.doc", true}, Case{" *.txt ; *.doc ", "x.DOC", true},
        Case{"*.txt;", "x.doc", false}, Case{";*.doc", "x.txt", false},
        Case{"*.bmp;*.*", "x", true},
        // A name without wildcards is the whole name; "*" before or after
        // one is the end or the start of it.
        Case{"notes", "notes", true}, Case{"notes", "notes.txt", false},
        Case{"notes.txt", "notes", false}, Case{"*txt", "txt", true}, Case{"*.txt", "atxt", false},
        Case{"*é", "café", true}, Case{"note*", "note", true}, Case{"note*", "not", false},
        Case{"note*", "anote", false},
        // The end of a name is compared eight bytes at once: names and
        // suffixes on both sides of eight bytes.
        Case{"*.txt", "a.txt", true}, Case{"*.txt", "abc.txt", true},
        Case{"*.txt", "abcd.txt", true}, Case{"*.txt", "abcde.txt", true},
        Case{"*.txt", "abcde.txu", false}, Case{"*.txt", "abcdetxt", false},
        Case{"*.txt", "xtxt.abc", false}, Case{"*abcdefgh", "abcdefgh", true},
        Case{"*abcdefgh", "xabcdefgh", true}, Case{"*abcdefgh", "abcdefgi", false},
        Case{"*abcdefgh", "bcdefgh", false}, Case{"*.markdown", "a.markdown", true},
        Case{"*.markdown", "markdown", false}, Case{"*.markdown", "a.Markdown", true},
        Case{"*.txt;*.doc", "abcdefgh.DOC", true}, Case{"*é.txt", "café.txt", true}));

TEST(NameKeyTest, FoldsCapitalsAndTellsWhatFoldingANameTakes)
{
    using namekey::Folding;
    struct FoldCase
    {
        const char* name;
        Folding folding;
        const char* key;
    };
    // Names of eight bytes and more have capitals and bytes beyond ASCII in
    // their first eight bytes, in the last of them, and after them.
    const FoldCase cases[] = {
        {"", Folding::None, ""},
        {"notes.txt", Folding::None, "notes.txt"},
        {"@[`{@[`{", Folding::None, "@[`{@[`{"}, // the neighbours of A-Z and a-z
        {"Abcdefgh", Folding::Ascii, "abcdefgh"},
        {"abcdefgZ", Folding::Ascii, "abcdefgz"},
        {"abcdefghZ", Folding::Ascii, "abcdefghz"},
        {"AZ", Folding::Ascii, "az"},
        {"\xc3\x84pfel.TXT", Folding::Unicode, "\xc3\xa4pfel.txt"},
        {"abcdefg\xc3\xa4", Folding::Unicode, "abcdefg\xc3\xa4"},
        {"notes.TX\xff", Folding::Unicode, "notes.tx\xef\xbf\xbd"},
        // Folded code point by code point, past the 16 bits of one UTF-16
        // unit too; each byte of a broken sequence is one U+FFFD.
        {"\xd0\x94\xd0\xb4", Folding::Unicode, "\xd0\xb4\xd0\xb4"},                 // Дд
        {"\xcf\x82", Folding::Unicode, "\xcf\x83"},                                 // final sigma
        {"\xc3\x9f", Folding::Unicode, "\xc3\x9f"},                                 // ß stays
        {"\xe2\x84\xaa", Folding::Unicode, "k"},                                    // Kelvin sign
        {"\xe6\x96\x87\xe5\xad\x97", Folding::Unicode, "\xe6\x96\x87\xe5\xad\x97"}, // 文字
        {"\xf0\x90\x90\x80.TXT", Folding::Unicode, "\xf0\x90\x90\xa8.txt"},         // U+10400
        {"\xf0\x9f\x98\x80", Folding::Unicode, "\xf0\x9f\x98\x80"}, // an emoji stays
        {"a\xe2\x84", Folding::Unicode, "a\xef\xbf\xbd\xef\xbf\xbd"},
        {"\xed\xa0\x80", Folding::Unicode, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}, // a surrogate
    };
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(namekey::foldingOf(c.name), c.folding);
        EXPECT_EQ(namekey::fold(c.name), c.key);
    }
}

} // namespace
