#include "filesearch/FoundFilesModel.h"

#include "filesearch/FilesMimeData.h"
#include "filesearch/FoundFiles.h"

#include <algorithm>

void FoundFilesModel::publish()
{
    const int rows = static_cast<int>(m_found.count());
    if (rows < m_rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    } else if (rows > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
}

int FoundFilesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant FoundFilesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
        return m_found.text(static_cast<std::size_t>(index.row()));
    return {};
}

Qt::ItemFlags FoundFilesModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractListModel::flags(index);
    if (index.isValid())
        flags |= Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
    return flags;
}

QStringList FoundFilesModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list"), QStringLiteral("x-special/gnome-copied-files"),
            QStringLiteral("text/plain")};
}

std::vector<std::string> FoundFilesModel::paths(const QModelIndexList& indexes) const
{
    std::vector<int> rows;
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && index.row() < m_rows)
            rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> paths;
    paths.reserve(rows.size());
    for (const int row : rows)
        paths.push_back(m_found.path(static_cast<std::size_t>(row)));
    return paths;
}

QMimeData* FoundFilesModel::mimeData(const QModelIndexList& indexes) const
{
    return new FilesMimeData(paths(indexes), FilesMimeData::Carry::Files);
}
