#include "filesearch/FolderListModel.h"

#include "filesearch/FolderList.h"
#include "filesearch/ShownText.h"
#include "filesearch/VodAvavLayout.h"

#include <utility>

FolderListModel::FolderListModel(const FolderList& folders, QIcon openFolder, QIcon closedFolder,
                                 QObject* parent)
    : QAbstractListModel(parent), m_folders(folders), m_openFolder(std::move(openFolder)),
      m_closedFolder(std::move(closedFolder))
{
}

void FolderListModel::reload()
{
    beginResetModel();
    endResetModel();
}

int FolderListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_folders.rowCount();
}

QVariant FolderListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_folders.rowCount())
        return {};
    const int row = index.row();
    const bool chain = row < m_folders.chainLength();
    switch (role) {
    case Qt::DisplayRole:
        return shownText(m_folders.rowName(row));
    case Qt::DecorationRole:
        return chain ? m_openFolder : m_closedFolder;
    case FolderDepthRole:
        return chain ? row : m_folders.chainLength();
    case Qt::AccessibleDescriptionRole:
        return shownText(m_folders.rowPath(row));
    default:
        return {};
    }
}
