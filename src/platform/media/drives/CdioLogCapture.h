#pragma once

#include <string>

// libcdio reports problems through a process-wide log handler, which prints
// to the terminal unless told otherwise. While one of these lives, the
// calling thread's libcdio warnings and errors are kept (the last one, for
// the user's message) instead of printed; once the first has been made,
// messages outside any are dropped.
class CdioLogCapture
{
public:
    explicit CdioLogCapture(std::string& into);
    ~CdioLogCapture();
    CdioLogCapture(const CdioLogCapture&) = delete;
    CdioLogCapture& operator=(const CdioLogCapture&) = delete;

private:
    std::string* m_outer; // the capture this one is inside, restored at its end
};
