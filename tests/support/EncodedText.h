#pragma once

#include <gtest/gtest.h>
#include <iconv.h>
#include <string>

// utf8 written in codePage (an iconv name), as a program using that code
// page writes it.
inline std::string encodedText(const std::string& utf8, const char* codePage)
{
    const iconv_t converter = ::iconv_open(codePage, "UTF-8");
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1)) << codePage;
    if (converter == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string out(utf8.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    EXPECT_NE(::iconv(converter, &in, &inLeft, &to, &toLeft), static_cast<std::size_t>(-1))
        << utf8 << " in " << codePage;
    ::iconv_close(converter);
    out.resize(out.size() - toLeft);
    return out;
}
