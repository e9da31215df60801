#include "shell/size_options.h"

// The dialog itself comes with the module's dialogs and resources; until then it answers as if
// the user had cancelled.
bool RunSizeDialog(PluginGlobals*) { return false; }
