#pragma once

#include <QMimeData>
#include <string>
#include <vector>

// Found files as a copy or a drag carries them. As Files: text/uri-list for
// file managers and anything else that takes files, GNOME's copied-files
// list (its file manager pastes only that), and the paths as plain text, one
// a line, for terminals and editors. As Paths: the plain text only.
//
// Only the paths are held; each format is written when it is asked for.
// Written at once, the formats of a million found files would take about a
// gigabyte (QMimeData keeps a URI list as a list of QUrl) and seconds.
class FilesMimeData : public QMimeData
{
    Q_OBJECT
public:
    enum class Carry
    {
        Files,
        Paths,
    };

    FilesMimeData(std::vector<std::string> paths, Carry carry)
        : m_paths(std::move(paths)), m_carry(carry)
    {
    }

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    std::vector<std::string> m_paths;
    Carry m_carry;
};
