#pragma once

#include <QAbstractListModel>
#include <string>
#include <vector>

class FoundFiles;

// Shows the search results in a list view. The walk adds to FoundFiles
// without telling the view; publish() then announces all new rows at once,
// so a million results do not cost a million view updates.
class FoundFilesModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit FoundFilesModel(const FoundFiles& found, QObject* parent = nullptr)
        : QAbstractListModel(parent), m_found(found)
    {
    }

    void publish();

    // The full paths of the given rows, in the list's order whatever the
    // order of the indexes.
    std::vector<std::string> paths(const QModelIndexList& indexes) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Rows are dragged out as files (text/uri-list and paths as text).
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    const FoundFiles& m_found;
    int m_rows = 0;
};
