#pragma once

#include <QAbstractListModel>
#include <functional>

// Presents one of the window's list models (folders, files) to a list view.
// The view asks for rows only as it draws them, so a folder of many
// thousands of names costs no more to show than one of ten.
class ListAdapter : public QAbstractListModel
{
    Q_OBJECT
public:
    using Rows = std::function<int()>;
    using Data = std::function<QVariant(int row, int role)>;

    ListAdapter(Rows rows, Data data, QObject* parent = nullptr)
        : QAbstractListModel(parent), m_rows(std::move(rows)), m_data(std::move(data))
    {
    }

    // The list underneath changed; the view reads it again.
    void reload()
    {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows())
            return {};
        return m_data(index.row(), role);
    }

private:
    Rows m_rows;
    Data m_data;
};
