#include "filesearch/SkippedFolders.h"

#include "filesearch/ShownText.h"

#include <QStringList>

void SkippedFolders::add(const std::string& path)
{
    ++m_count;
    if (m_first.size() < Named)
        m_first.push_back(path);
}

void SkippedFolders::clear()
{
    m_count = 0;
    m_first.clear();
}

QString SkippedFolders::message() const
{
    if (m_count == 0)
        return {};
    QString text =
        m_count == 1
            ? QStringLiteral("1 folder could not be read and was left out of the search:\n")
            : QStringLiteral("%1 folders could not be read and were left out of the search:\n")
                  .arg(m_count);
    for (const std::string& path : m_first)
        text += QLatin1Char('\n') + shownText(path);
    if (m_count > m_first.size())
        text += QStringLiteral("\n… and %1 more").arg(m_count - m_first.size());
    return text;
}
