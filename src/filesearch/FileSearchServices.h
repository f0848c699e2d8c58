#pragma once

class DesktopFiles;
class Dialogs;
class FolderReader;

// The platform services the file search window uses, made from the
// program's Platform in one place (app/ToolServices.cpp).
struct FileSearchServices
{
    FolderReader& folders;
    Dialogs& dialogs;
    DesktopFiles& desktop;
};
