/*
 * Sends libcdio's warnings and errors to a per-thread target string; captures nest, so they must
 * end in reverse order of creation.
 */
#include "platform/media/drives/CdioLogCapture.h"

#include <cdio/logging.h>
#include <mutex>

namespace {

thread_local std::string* t_cdioLog = nullptr;

void logToCapture(cdio_log_level_t level, const char message[])
{
    if (t_cdioLog && level >= CDIO_LOG_WARN && message)
        *t_cdioLog = message;
}

} // namespace

CdioLogCapture::CdioLogCapture(std::string& into) : m_outer(t_cdioLog)
{
    // The handler is process-wide, so one installation serves every thread.
    static std::once_flag installed;
    std::call_once(installed, [] { cdio_log_set_handler(logToCapture); });
    t_cdioLog = &into;
}

CdioLogCapture::~CdioLogCapture()
{
    t_cdioLog = m_outer;
}
