#include "collada/kit/error_handler.h"

namespace kit {

namespace {
// A hostile document must not grow the log without bound.
constexpr size_t kMaxMessages = 1000;
}  // namespace

void FUErrorSimpleHandler::Report(ErrorLevel level, int32_t line, const std::string& text) {
    if (level >= fatality_) failed_ = true;
    if (messages_.size() < kMaxMessages) messages_.push_back({level, line, text});
}

std::string FUErrorSimpleHandler::FirstFailure() const {
    for (const Message& message : messages_)
        if (message.level >= fatality_) {
            return message.line > 0 ? "line " + std::to_string(message.line) + ": " + message.text : message.text;
        }
    return std::string();
}

}  // namespace kit
