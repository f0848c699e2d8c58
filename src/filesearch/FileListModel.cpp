#include "filesearch/FileListModel.h"

#include "filesearch/FileList.h"
#include "filesearch/ShownText.h"

void FileListModel::reload()
{
    beginResetModel();
    endResetModel();
}

int FileListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_files.count();
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_files.count() || role != Qt::DisplayRole)
        return {};
    return shownText(m_files.name(index.row()));
}
