// Collects the messages of a document's load or write and remembers whether any reached the
// fatal level. The document reports to the handler it was given; none means silence.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "collada/kit/kit_types.h"

namespace kit {

class FUErrorSimpleHandler {
public:
    struct Message {
        ErrorLevel level;
        int32_t line;
        std::string text;
    };

    explicit FUErrorSimpleHandler(ErrorLevel fatality = ErrorLevel::kError) : fatality_(fatality) {}

    void Report(ErrorLevel level, int32_t line, const std::string& text);
    bool failed() const { return failed_; }
    const std::vector<Message>& messages() const { return messages_; }
    // The first message at the fatal level, or an empty string.
    std::string FirstFailure() const;

private:
    ErrorLevel fatality_;
    bool failed_ = false;
    std::vector<Message> messages_;
};

}  // namespace kit
