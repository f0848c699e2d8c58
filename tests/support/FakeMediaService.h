#pragma once

#include "platform/MediaService.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

// A media service that records each command and answers from a table keyed
// by the exact command text. Commands not in the table succeed with an
// empty reply. A failing answer writes no reply, as the real service does.
class FakeMediaService : public MediaService
{
public:
    struct Answer
    {
        std::uint32_t code = 0;
        std::string reply;
    };

    std::vector<std::string> commands;
    std::map<std::string, Answer> answers;
    std::map<std::uint32_t, std::string> messages;
    std::function<void(const std::string&)> onCommand;

    std::uint32_t sendString(const std::string& command, char* reply,
                             std::size_t replyLength) override
    {
        commands.push_back(command);
        if (onCommand)
            onCommand(command);
        const auto found = answers.find(command);
        const Answer answer = found == answers.end() ? Answer{} : found->second;
        if (answer.code == 0 && reply && replyLength > 0) {
            const std::size_t n = std::min(answer.reply.size(), replyLength - 1);
            std::memcpy(reply, answer.reply.data(), n);
            reply[n] = '\0';
        }
        return answer.code;
    }

    std::string errorString(std::uint32_t code) override
    {
        const auto found = messages.find(code);
        return found == messages.end() ? std::string() : found->second;
    }
};
