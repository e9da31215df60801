// The host's handle suite over its registered handles.
#pragma once

#include "host_interface/host_suites.h"

namespace host {

const HandleSuite* GetHandleSuite();

}  // namespace host
