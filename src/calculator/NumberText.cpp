#include "calculator/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace numbertext {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

struct Scan
{
    qsizetype length = 0; // characters that belong to the number
    bool hasDigits = false;
};

// The longest number at the start of text.
Scan scanNumber(QStringView text, bool allowPlus)
{
    Scan scan;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || (allowPlus && text[i] == u'+')))
        ++i;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i]))
            scan.hasDigits = true;
        else if (text[i] == u'.' && !point)
            point = true;
        else
            break;
    }
    if (scan.hasDigits && i < text.size() && text[i] == u'E') {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        qsizetype end = j;
        while (end < text.size() && isDigit(text[end]))
            ++end;
        if (end > j)
            i = end;
    }
    scan.length = i;
    return scan;
}

// The C library's correctly rounded conversion, always with "." as the
// point whatever the user's locale; overflow gives an infinity and
// underflow 0 or the nearest tiny value.
double toDouble(QStringView number)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const std::string ascii = number.toLatin1().toStdString();
    return strtod_l(ascii.c_str(), nullptr, cLocale);
}

std::optional<double> outOfRangeValue(QStringView text, bool prefixOnly)
{
    const auto matches = [&](QStringView name) {
        return prefixOnly ? text.startsWith(name) : text == name;
    };
    // The negative text first: it starts with the sign a plain number has.
    if (matches(QStringView(NegativeInfinity)))
        return -HUGE_VAL;
    if (matches(QStringView(Infinity)))
        return HUGE_VAL;
    if (matches(QStringView(NotANumber)))
        return std::nan("");
    return std::nullopt;
}

} // namespace

QString format(double value)
{
    if (std::isnan(value))
        return QString::fromUtf16(NotANumber);
    if (std::isinf(value))
        return QString::fromUtf16(value > 0 ? Infinity : NegativeInfinity);
    if (value == 0)
        value = 0; // no "-0"
    // General format with a precision behaves as printf's %.15g in the C
    // locale: exponent form exactly for exponents below -4 or from 15 up.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return QString::fromLatin1(buffer, result.ptr - buffer).toUpper();
}

std::optional<double> readWhole(QStringView text)
{
    if (const auto special = outOfRangeValue(text, false))
        return special;
    const Scan scan = scanNumber(text, false);
    if (!scan.hasDigits || scan.length != text.size())
        return std::nullopt;
    return toDouble(text);
}

double readLeading(QStringView text)
{
    if (const auto special = outOfRangeValue(text, true))
        return *special;
    const Scan scan = scanNumber(text, true);
    if (!scan.hasDigits)
        return 0;
    return toDouble(text.first(scan.length));
}

} // namespace numbertext
