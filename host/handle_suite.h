// The host's handle suite over its registered handles.
#pragma once

#include "shell/host_suites.h"

namespace host {

const HandleSuite* GetHandleSuite();

}  // namespace host
