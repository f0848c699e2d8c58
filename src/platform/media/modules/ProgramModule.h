#pragma once

#include <mutex>
#include <string>
#include <string_view>

// A shared library of the program's own, loaded the first time something in
// it is needed and kept until the process ends. It lies in the program's
// module folder, where the install puts it beside the program, and hands
// over one table of functions, found by name, once it says it comes from
// the same version of the program (quillbay_module_version): a module of
// another version is refused rather than called with the wrong table.
class ProgramModule
{
public:
    // The module fileName in folder (by default the program's module
    // folder), whose table is the symbol tableName.
    ProgramModule(std::string fileName, std::string tableName, std::string folder = moduleFolder());

    // The module's table, the module loaded if it is not yet. Null when it
    // cannot be loaded, with the reason, a clause naming the module's file,
    // in error; the next call tries again.
    const void* table(std::string& error);

    // The table as the type the module's table header gives it. Null when
    // the module cannot be loaded, with error set to failure followed by the
    // reason.
    template <typename Table> const Table* tableAs(std::string_view failure, std::string& error)
    {
        std::string reason;
        const auto* found = static_cast<const Table*>(table(reason));
        if (!found)
            error = std::string(failure) + reason;
        return found;
    }

    // Where the modules of the running program lie; empty when the
    // program's own file cannot be found.
    static std::string moduleFolder();

private:
    const std::string m_path;
    const std::string m_tableName;
    std::mutex m_mutex;
    const void* m_table = nullptr;
};
