#pragma once

#include <string>
#include <vector>

// The drive list: the mounted drives by their mount paths, "/" first, the
// others in name order, and one chosen drive.
class DriveList
{
public:
    explicit DriveList(std::vector<std::string> mountPaths);

    int count() const { return static_cast<int>(m_drives.size()); }
    const std::string& drive(int index) const { return m_drives[index]; }

    int index() const { return m_index; }
    void setIndex(int index);

    // The drive a folder is on: the deepest mount path that contains it.
    int driveOf(const std::string& folder) const;

private:
    std::vector<std::string> m_drives;
    int m_index = 0;
};
