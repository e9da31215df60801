// The module passes on the support library's about procedure under its own name. On Windows the
// export table forwards it; on Linux this reference keeps the library among the module's
// dependencies, where a lookup of the name through the module finds it.
#include "shell/plugin_library.h"

namespace {
[[gnu::used]] const auto kAboutDlgProc = &AboutDlgProc;
}
