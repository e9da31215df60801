#include "host/handle_suite.h"

#include "host/host_errors.h"
#include "host/host_handles.h"

namespace host {

namespace {

Handle HOSTCALL SuiteNewHandle(int32_t size) { return NewHandle(size, "handle suite"); }
void HOSTCALL SuiteDisposeHandle(Handle handle) { DisposeHandle(handle); }
int32_t HOSTCALL SuiteGetSize(Handle handle) { return HandleSize(handle); }
int16_t HOSTCALL SuiteSetSize(Handle handle, int32_t size) { return SetHandleSize(handle, size) ? 0 : kErrMemory; }

const HandleSuite kHandleSuite = {SuiteNewHandle, SuiteDisposeHandle, SuiteGetSize, SuiteSetSize};

}  // namespace

const HandleSuite* GetHandleSuite() { return &kHandleSuite; }

}  // namespace host
