#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

// A folder tree in a fresh temporary folder, built from short entries:
// "a/b/" a folder, "a/b.txt" an (empty) file, "a/l -> target" a symbolic link.
class TempTree
{
public:
    TempTree(std::initializer_list<std::string> entries = {})
        : TempTree(std::vector<std::string>(entries))
    {
    }

    explicit TempTree(const std::vector<std::string>& entries)
        : root(std::filesystem::canonical(m_dir.path().toStdString()).string())
    {
        for (const std::string& entry : entries)
            add(entry);
    }

    void add(const std::string& entry)
    {
        namespace fs = std::filesystem;
        const auto arrow = entry.find(" -> ");
        if (arrow != std::string::npos) {
            const fs::path link = path(entry.substr(0, arrow));
            fs::create_directories(link.parent_path());
            fs::create_symlink(entry.substr(arrow + 4), link);
        } else if (entry.back() == '/') {
            fs::create_directories(path(entry.substr(0, entry.size() - 1)));
        } else {
            const fs::path file = path(entry);
            fs::create_directories(file.parent_path());
            std::ofstream(file).put('x');
        }
    }

    std::string path(const std::string& relative) const
    {
        return relative.empty() ? root : root + "/" + relative;
    }

    std::vector<std::string> paths(const std::vector<std::string>& relatives) const
    {
        std::vector<std::string> result;
        for (const std::string& relative : relatives)
            result.push_back(path(relative));
        return result;
    }

private:
    QTemporaryDir m_dir;

public:
    const std::string root;
};

// Makes a folder the process's current directory for the life of the object.
class CurrentDirectory
{
public:
    explicit CurrentDirectory(const std::string& folder) : m_saved(QDir::currentPath())
    {
        QDir::setCurrent(QString::fromStdString(folder));
    }
    ~CurrentDirectory() { QDir::setCurrent(m_saved); }

private:
    QString m_saved;
};
