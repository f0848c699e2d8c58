#pragma once

#include <cstddef>
#include <optional>
#include <string>

class DesktopFiles;
class Dialogs;
class FoundFiles;

// What the user can do with one found file: open it, open it with an
// application of their choice, show it in its folder. A file that has gone
// since the search is said to be gone, and stays in the results.
class FoundFileActions
{
public:
    FoundFileActions(const FoundFiles& found, DesktopFiles& desktop, Dialogs& dialogs)
        : m_found(found), m_desktop(desktop), m_dialogs(dialogs)
    {
    }

    void open(std::size_t row);
    bool canOpenWith();
    void openWith(std::size_t row);
    void showInFolder(std::size_t row);

private:
    // The row's path, or nothing (with the user told) when the file is gone.
    std::optional<std::string> existingPath(std::size_t row);
    void cannotOpen(const std::string& path);

    const FoundFiles& m_found;
    DesktopFiles& m_desktop;
    Dialogs& m_dialogs;
};
