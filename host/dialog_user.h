// The host's scripted user of dialogs: answers each dialog that comes up on this thread by the
// next script (typing into items, pressing buttons, reading back), then closes it with Cancel if
// it is still open, and keeps what it saw. With no script left, a dialog is just closed.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog_automation.h"

namespace host {

struct DialogStep {
    // kLook calls the look given to OnEachDialog at that point of the script instead of before it.
    enum Kind { kType, kPress, kRead, kLook } kind;
    int32_t item;
    std::u16string text;  // what kType types
};

// What the user saw of one dialog.
struct SeenDialog {
    std::u16string title;
    // The activation context active while the dialog ran.
    std::u16string activeContext;
    // The texts of kRead steps, in order.
    std::vector<std::u16string> reads;
    // After each kPress step: whether the dialog was still open.
    std::vector<bool> openAfterPress;
    // Still open after the script: the user closed it with Cancel.
    bool cancelledByUser = false;
};

class DialogUser {
public:
    DialogUser();
    ~DialogUser();
    DialogUser(const DialogUser&) = delete;
    DialogUser& operator=(const DialogUser&) = delete;

    // The script for the next dialog that comes up; scripts are used in turn.
    void Script(std::vector<DialogStep> steps) { scripts_.push_back(std::move(steps)); }
    // Called with each dialog before its script runs.
    void OnEachDialog(std::function<void(platform::Window)> look) { look_ = std::move(look); }

    const std::vector<SeenDialog>& seen() const { return seen_; }
    void Forget() {
        seen_.clear();
        scripts_.clear();
    }

private:
    static void Answer(void* self, platform::Window dialog);

    std::deque<std::vector<DialogStep>> scripts_;
    std::function<void(platform::Window)> look_;
    std::vector<SeenDialog> seen_;
};

// "type 20001 640; press 1; read 20002; look" into steps; false on a malformed script.
bool ParseDialogScript(const std::string& text, std::vector<DialogStep>* steps);

}  // namespace host
