/*
 * Gives the whole text to a uchardet detector at once and returns its answer in upper case.
 */
#include "platform/media/images/CodePageGuess.h"

#include <uchardet.h>

std::string guessedCodePage(const std::string& text)
{
    const uchardet_t detector = uchardet_new();
    std::string answer;
    if (uchardet_handle_data(detector, text.data(), text.size()) == 0) {
        uchardet_data_end(detector);
        // Copied here because the detector owns the name.
        answer = uchardet_get_charset(detector);
    }
    uchardet_delete(detector);
    for (char& c : answer)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return answer;
}
