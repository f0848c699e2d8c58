#pragma once

#include "filesearch/FilesMimeData.h"

#include <QObject>
#include <cstddef>
#include <string>
#include <vector>

class FoundFileActions;
class FoundFilesModel;
class QAction;
class QListView;
class QMenu;
class QPoint;

// Makes the results list a list of files the user can act on. A double
// click or Enter opens the current file; the context menu (right click, the
// Menu key, Shift+F10) opens it, opens it with another application, shows
// it in its folder, or copies the selected files or their paths; Ctrl+C and
// Ctrl+Shift+C copy the same way; the selected files can be dragged out.
class FoundFilesControl : public QObject
{
    Q_OBJECT
public:
    FoundFilesControl(QListView* view, const FoundFilesModel& model, FoundFileActions& actions);

    QMenu* menu() const { return m_menu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMenu(int row, const QPoint& at);
    void showMenuAtCurrentRow();
    void onMenuRow(void (FoundFileActions::*act)(std::size_t));
    void copyFiles();
    void copyPaths();
    void copy(FilesMimeData::Carry carry);
    std::vector<std::string> selectedPaths() const;

    QListView* m_view;
    const FoundFilesModel& m_model;
    FoundFileActions& m_actions;
    QMenu* m_menu;
    QAction* m_openWith;
    int m_menuRow = -1; // the row the menu was opened on
};
