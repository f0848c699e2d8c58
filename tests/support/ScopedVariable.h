#pragma once

#include <cstdlib>
#include <string>

// An environment variable set for the lifetime of the object and removed
// afterwards; the media service reads QUILLBAY_CD and PULSE_SERVER when the
// device is opened and when playback starts.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const std::string& value) : m_name(name)
    {
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() { ::unsetenv(m_name); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
};
