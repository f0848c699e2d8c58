#pragma once

#include <QAbstractListModel>

class FileList;

// Shows the file list's names in a list view, asked for only as the view
// draws them.
class FileListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit FileListModel(const FileList& files, QObject* parent = nullptr)
        : QAbstractListModel(parent), m_files(files)
    {
    }

    // The file list shows another folder or pattern; the view reads it again.
    void reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const FileList& m_files;
};
