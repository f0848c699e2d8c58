#pragma once

#include <QtCore/qnamespace.h>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QWidget;

// Every control of the file search window, by its design name.
// VodAvavLayout.cpp creates and places them all.
struct VodAvavControls
{
    QWidget* Picture1 = nullptr; // the setup panel
    QLabel* lblCriteria = nullptr;
    QLineEdit* txtSearchSpec = nullptr;
    QListView* filList = nullptr;
    QComboBox* drvList = nullptr;
    QListView* dirList = nullptr;

    QWidget* Picture2 = nullptr; // the results panel
    QLabel* lblfound = nullptr;
    QLabel* lblCount = nullptr;
    QListView* lstFoundFiles = nullptr;

    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdExit = nullptr;
};

// The role under which the folder list's rows give their indentation level.
constexpr int FolderDepthRole = Qt::UserRole + 1;

// Creates every control of the window at its designed place, caption, font
// and colours, with the panels already spread over the window's width.
VodAvavControls layoutVodAvav(QDialog* window);
