#pragma once

#include <QAbstractListModel>
#include <QIcon>

class FolderList;

// Shows the folder list in a list view: the chain from "/" down to the
// current folder with an open folder's icon, each row indented one step
// further, then the subfolders with a closed one's, at the current
// folder's depth. The view asks for rows only as it draws them, so a folder
// of many thousands of subfolders costs no more to show than one of ten.
class FolderListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    FolderListModel(const FolderList& folders, QIcon openFolder, QIcon closedFolder,
                    QObject* parent = nullptr);

    // The folder list shows another folder; the view reads it again.
    void reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const FolderList& m_folders;
    QIcon m_openFolder;
    QIcon m_closedFolder;
};
