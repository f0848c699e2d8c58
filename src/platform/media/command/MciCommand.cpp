/*
 * Cuts a command into lower-case words, the first being the verb and the second the device, and
 * reads numbers for the interpreter; both parsers report failure as an empty optional.
 */
#include "platform/media/command/MciCommand.h"

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::optional<MciCommand> MciCommand::parse(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i]))
            ++i;
        if (i == text.size())
            break;
        std::string word;
        while (i < text.size() && !isBlank(text[i]))
            word.push_back(lower(text[i++]));
        words.push_back(std::move(word));
    }
    if (words.empty())
        return std::nullopt;

    MciCommand command;
    command.verb = std::move(words[0]);
    if (words.size() > 1)
        command.device = std::move(words[1]);
    // Starts past verb and device: "play cd from 2 wait" leaves "from" and "2" in args and sets
    // wait.
    for (std::size_t w = 2; w < words.size(); ++w) {
        if (words[w] == "wait")
            command.wait = true;
        else if (words[w] == "notify")
            command.notify = true;
        else
            command.args.push_back(std::move(words[w]));
    }
    return command;
}

std::optional<int> parseMciNumber(std::string_view word)
{
    // Nine digits reach 999999999 at most, which fits a 32-bit int, so the sum below cannot
    // overflow. Leading zeros count towards the nine.
    if (word.empty() || word.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}
