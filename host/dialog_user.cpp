#include "host/dialog_user.h"

#include <cstdlib>
#include <sstream>

#include "platform/platform.h"

namespace host {

DialogUser::DialogUser() { platform::automation::WatchDialogs(&DialogUser::Answer, this); }

DialogUser::~DialogUser() { platform::automation::WatchDialogs(nullptr, nullptr); }

void DialogUser::Answer(void* context, platform::Window dialog) {
    namespace automation = platform::automation;
    auto* user = static_cast<DialogUser*>(context);
    SeenDialog seen;
    seen.title = automation::DialogTitle(dialog);
    seen.activeContext = automation::ActiveContextName();
    std::vector<DialogStep> steps;
    if (!user->scripts_.empty()) {
        steps = std::move(user->scripts_.front());
        user->scripts_.pop_front();
    }
    bool looksLater = false;
    for (const DialogStep& step : steps) looksLater = looksLater || step.kind == DialogStep::kLook;
    if (user->look_ && !looksLater) user->look_(dialog);
    for (const DialogStep& step : steps) {
        if (!automation::DialogOpen(dialog)) break;
        switch (step.kind) {
            case DialogStep::kType: automation::TypeText(dialog, step.item, step.text); break;
            case DialogStep::kPress:
                automation::Press(dialog, step.item);
                seen.openAfterPress.push_back(automation::DialogOpen(dialog));
                break;
            case DialogStep::kRead: seen.reads.push_back(automation::ItemText(dialog, step.item)); break;
            case DialogStep::kLook:
                if (user->look_) user->look_(dialog);
                break;
        }
    }
    if (automation::DialogOpen(dialog)) {
        seen.cancelledByUser = true;
        automation::Press(dialog, platform::kIdCancel);
    }
    user->seen_.push_back(std::move(seen));
}

bool ParseDialogScript(const std::string& text, std::vector<DialogStep>* steps) {
    steps->clear();
    std::stringstream commands(text);
    std::string command;
    while (std::getline(commands, command, ';')) {
        std::stringstream words(command);
        std::string verb, item, value;
        if (!(words >> verb)) continue;
        if (verb == "look") {
            steps->push_back({DialogStep::kLook, 0, u""});
            continue;
        }
        if (!(words >> item)) return false;
        char* end = nullptr;
        const long id = std::strtol(item.c_str(), &end, 10);
        if (end == nullptr || *end != '\0') return false;
        if (verb == "type") {
            std::getline(words >> std::ws, value);
            steps->push_back({DialogStep::kType, static_cast<int32_t>(id), platform::FromUtf8(value)});
        } else if (verb == "press") {
            steps->push_back({DialogStep::kPress, static_cast<int32_t>(id), u""});
        } else if (verb == "read") {
            steps->push_back({DialogStep::kRead, static_cast<int32_t>(id), u""});
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace host
