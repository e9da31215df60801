#include "host/host_session.h"

#include <cstring>
#include <utility>

#include "host/basic_suite.h"
#include "host/buffer_suite.h"
#include "host/descriptor/host_descriptor_suites.h"
#include "host/handle_suite.h"
#include "host/host_handles.h"
#include "host/param_block_fields.h"
#include "host/plugin/plugin_control.h"
#include "host/suite_traps.h"
#include "host/scripting_procs.h"

namespace {

template <typename Taken>
void Append(std::vector<std::string>& to, const std::string& prefix, Taken taken) {
    for (const std::string& line : taken) to.push_back(prefix + line);
}

}  // namespace

HostSession::HostSession(LoadedModule& module) : module_(module) {
    PluginReset();
    host::ResetBasicSuite();
    host::RegisterSuite(kDescriptorSuiteId, kDescriptorSuiteVersion, host::HostDescriptorSuite());
    host::RegisterSuite(kListSuiteId, kListSuiteVersion, host::HostListSuite());
    host::TakeDescriptorErrors();
    host::ResetParameterProcs();
    host::TakeHandleErrors();
    host::TakeBufferErrors();
    host::TakeTrapCalls();

    host::FillWithCanaries(block_);
    block_.abortTest = host::HostAbortTest;
    block_.reportProgress = host::HostReportProgress;
    block_.newHandle = host::HostNewHandle;
    block_.advance = host::HostAdvance;
    block_.platformData = &window_;
    block_.bufferSuite = host::GetBufferSuite();
    block_.handleSuite = host::GetHandleSuite();
    block_.basicSuite = host::GetBasicSuite();
    block_.scriptingParams = &scripting_;

    std::memset(&scripting_, 0, sizeof scripting_);
    scripting_.playMode = kPlaySilent;
    scripting_.reader = host::ScriptingReaderProcs();
    scripting_.writer = host::ScriptingWriterProcs();

    about_ = AboutRecord{&window_, host::GetBasicSuite()};

    callbacks_.block = &block_;
    host::SetCurrentCallbacks(&callbacks_);
}

HostSession::~HostSession() {
    host::SetCurrentCallbacks(nullptr);
    for (Handle owned : {scripting_.descriptor, block_.sizeOptionsHandle})
        if (owned != nullptr && host::IsLiveHandle(owned)) host::DisposeHandle(owned);
    host::ReleaseLeftoverBuffers();
    host::ResetParameterProcs();
}

int16_t HostSession::Call(int32_t selector, void* block) {
    int16_t result = kResultSentinel;
    module_.Call(selector, block, &result);
    resultWritten_ = result != kResultSentinel;
    return result;
}

int16_t HostSession::Run(int32_t selector) {
    const host::BlockSnapshot before(block_);
    const int16_t result = Call(selector, &block_);
    Append(problems_, "selector " + std::to_string(selector) + ": ", before.Damage(block_));
    CollectProblems(selector);
    return result;
}

int16_t HostSession::RunAbout() {
    const AboutRecord before = about_;
    const int16_t result = Call(0, &about_);
    if (std::memcmp(&before, &about_, sizeof before) != 0) problems_.push_back("selector 0: the about record changed");
    CollectProblems(0);
    return result;
}

std::vector<int16_t> HostSession::RunSequence(const std::vector<int32_t>& selectors) {
    std::vector<int16_t> results;
    for (int32_t selector : selectors) results.push_back(Run(selector));
    return results;
}

PluginGlobals* HostSession::globals() const {
    auto handle = reinterpret_cast<Handle>(module_.dataSlot());
    return handle != nullptr && host::IsLiveHandle(handle) ? reinterpret_cast<PluginGlobals*>(*handle) : nullptr;
}

void HostSession::CollectProblems(int32_t selector) {
    const std::string prefix = "selector " + std::to_string(selector) + ": ";
    if (PluginDialogDepth() != 0) {
        problems_.push_back(prefix + "dialog support left set up " + std::to_string(PluginDialogDepth()) + " time(s)");
    }
    Append(problems_, prefix, callbacks_.problems);
    callbacks_.problems.clear();
    Append(problems_, prefix, host::TakeHandleErrors());
    Append(problems_, prefix, host::TakeBufferErrors());
    Append(problems_, prefix, host::TakeSuiteErrors());
    Append(problems_, prefix, host::TakeTrapCalls());
    Append(problems_, prefix, host::TakeParameterErrors());
    Append(problems_, prefix, host::TakeDescriptorErrors());
}

std::vector<std::string> HostSession::TakeProblems() { return std::exchange(problems_, {}); }

std::vector<std::string> HostSession::Finish() {
    Append(problems_, "at the end: ", host::ReleaseLeftoverBuffers());
    if (host::OpenParameterTokens() != 0) problems_.push_back("at the end: parameter tokens left open");
    if (host::ModuleOwnedObjectCount() != 0) {
        problems_.push_back("at the end: " + std::to_string(host::ModuleOwnedObjectCount()) +
                            " descriptor(s) or list(s) the module never released");
    }
    return TakeProblems();
}
