#include "platform/media/modules/ProgramModule.h"

#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

ProgramModule::ProgramModule(std::string fileName, std::string tableName, std::string folder)
    : m_path(folder.empty() ? std::string() : folder + '/' + fileName),
      m_tableName(std::move(tableName))
{
}

std::string ProgramModule::moduleFolder()
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof self)
        return {};
    std::string folder(self, static_cast<std::size_t>(length));
    folder.erase(folder.rfind('/'));
    return folder + '/' + QUILLBAY_MODULE_DIR;
}

const void* ProgramModule::table(std::string& error)
{
    const std::lock_guard lock(m_mutex);
    if (m_table)
        return m_table;
    if (m_path.empty()) {
        error = "the program's own file cannot be found, nor its modules beside it";
        return nullptr;
    }
    // Every symbol is bound now, so that a module that does not fit its
    // libraries fails here with a reason rather than later in the middle
    // of its work.
    void* handle = ::dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = ::dlerror();
        error = reason ? reason : m_path + " cannot be loaded";
        return nullptr;
    }
    const auto* version = static_cast<const char*>(::dlsym(handle, "quillbay_module_version"));
    if (!version || std::strcmp(version, QUILLBAY_VERSION) != 0) {
        error = m_path + " is not the module of this Quillbay (" QUILLBAY_VERSION ")";
        ::dlclose(handle);
        return nullptr;
    }
    const void* table = ::dlsym(handle, m_tableName.c_str());
    if (!table) {
        error = m_path + " has no " + m_tableName;
        ::dlclose(handle);
        return nullptr;
    }
    m_table = table; // the handle is kept: what the module made may live to the end
    return m_table;
}
