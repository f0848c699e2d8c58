#pragma once

#include "FakeDesktopFiles.h"
#include "FakeDialogs.h"
#include "FakeFolderReader.h"
#include "RecordedProgramEnd.h"
#include "TempTree.h"
#include "filesearch/VodAvav.h"

#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The search window opened at the top of a temporary tree, which is the
// process's current folder while the window lives, over fakes: the folder
// reader reads the real tree, the boxes, the desktop's file calls and the
// program's end are recorded.
struct SearchWindowOverTree
{
    explicit SearchWindowOverTree(const std::vector<std::string>& entries)
        : tree(entries), cwd(tree.root), window({reader, dialogs, desktop}, programEnd.end, {"/"})
    {
    }

    // Shows the window and waits until it is the active one.
    void showActive()
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    const VodAvavControls& c() const { return window.controls(); }

    TempTree tree;
    CurrentDirectory cwd;
    FakeFolderReader reader;
    FakeDialogs dialogs;
    FakeDesktopFiles desktop;
    RecordedProgramEnd programEnd;
    VodAvav window;
};
