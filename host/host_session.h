// One host session: the parameter block (canaries around its fields), the about record, the
// scripting parameters, the callbacks with their scripts and logs, and the checks the host makes
// after every call of the module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/dialog_user.h"
#include "host/host_callbacks.h"
#include "host/loaded_module.h"
#include "shell/format_param_block.h"
#include "shell/plugin_globals.h"

class HostSession {
public:
    // Starts from a clean host: suites, support library and logs reset. One session at a time.
    explicit HostSession(LoadedModule& module);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    FormatParamBlock& block() { return block_; }
    AboutRecord& about() { return about_; }
    ScriptingParams& scripting() { return scripting_; }
    host::CallbackState& callbacks() { return callbacks_; }
    LoadedModule& module() { return module_; }
    // Answers the module's dialogs: closes each with Cancel unless given a script.
    host::DialogUser& dialogUser() { return dialogUser_; }

    // Calls the module with the parameter block; answers the result word.
    int16_t Run(int32_t selector);
    // Calls the module with selector 0 and the about record.
    int16_t RunAbout();
    std::vector<int16_t> RunSequence(const std::vector<int32_t>& selectors);
    // Whether the last call wrote the result word at all.
    bool resultWritten() const { return resultWritten_; }

    // The module's global block, or null while the data slot is empty.
    PluginGlobals* globals() const;

    // What went wrong since the last take: damaged canaries or host fields, dialog support left
    // set up, refused rows, misused handles, buffers, suites and parameter tokens, trapped calls.
    std::vector<std::string> TakeProblems();
    // Ends the session's checks: also buffers left allocated and parameter tokens left open.
    std::vector<std::string> Finish();

    // Written into the result word before each call.
    static constexpr int16_t kResultSentinel = 0x7A7A;

private:
    int16_t Call(int32_t selector, void* block);
    void CollectProblems(int32_t selector);

    LoadedModule& module_;
    FormatParamBlock block_;
    AboutRecord about_;
    ScriptingParams scripting_;
    void* window_ = nullptr;  // the word platformData points to
    host::CallbackState callbacks_;
    host::DialogUser dialogUser_;
    bool resultWritten_ = false;
    std::vector<std::string> problems_;
};
