#include "filesearch/FilePattern.h"

#include "filesearch/NameKey.h"

#include <QStringList>

namespace {

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Wildcard match with one backtracking point: the most recent "*".
bool wildcardMatch(std::string_view pattern, std::string_view name)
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

} // namespace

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
        m_parts.push_back(namekey::fold(part.toStdString()));
    }
    m_all = m_parts.empty();
}

bool FilePattern::matches(std::string_view folded) const
{
    if (m_all)
        return true;
    for (const std::string& part : m_parts) {
        if (wildcardMatch(part, folded))
            return true;
    }
    return false;
}
