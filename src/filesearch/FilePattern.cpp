#include "filesearch/FilePattern.h"

#include "filesearch/NameKey.h"

#include <QStringList>
#include <cstring>

namespace {

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

// Wildcard match with one backtracking point: the most recent "*".
bool FilePattern::wildcardMatch(std::string_view pattern, std::string_view name)
{
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            // "?" stands for one character, which may be several UTF-8 bytes.
            ++p;
            ++n;
            while (n < name.size() && isContinuation(name[n]))
                ++n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
            while (n < name.size() && isContinuation(name[n]))
                n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

FilePattern::Part FilePattern::partOf(std::string folded)
{
    const auto wildcards = [](std::string_view text) {
        return text.find_first_of("*?") != std::string_view::npos;
    };
    const std::string_view text = folded;
    if (!wildcards(text))
        return {std::move(folded), Shape::Literal};
    if (text.size() > 1 && text.front() == '*' && !wildcards(text.substr(1))) {
        Part part{folded.substr(1), Shape::Suffix};
        const std::size_t length = part.text.size();
        if (length <= 8) {
            // The suffix as the last bytes of eight loaded from memory, in
            // whichever order this machine keeps them.
            char last[8] = {};
            std::memcpy(last + 8 - length, part.text.data(), length);
            char mask[8] = {};
            std::memset(mask + 8 - length, 0xff, length);
            std::memcpy(&part.tail, last, 8);
            std::memcpy(&part.tailMask, mask, 8);
        }
        return part;
    }
    if (text.size() > 1 && text.back() == '*' && !wildcards(text.substr(0, text.size() - 1)))
        return {folded.substr(0, folded.size() - 1), Shape::Prefix};
    return {std::move(folded), Shape::Wildcard};
}

FilePattern::FilePattern(const QString& text)
{
    m_all = false;
    for (const QString& piece : text.split(QLatin1Char(';'))) {
        const QString part = piece.trimmed();
        if (part.isEmpty())
            continue;
        if (part == QLatin1String("*") || part == QLatin1String("*.*")) {
            m_all = true;
            m_parts.clear();
            return;
        }
        m_parts.push_back(partOf(namekey::fold(part.toStdString())));
    }
    m_all = m_parts.empty();
}
