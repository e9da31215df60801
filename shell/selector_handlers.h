// The selector handlers. Each works on the global block of the call, reaches the parameter
// block through `params` and reports through `result`.
#pragma once

#include "shell/plugin_globals.h"

// Selectors 1 and 5: dataLimit = 0.
void ClearMaxData(PluginGlobals* globals);
// Selector 9: dataLimit = 0, rowData = null.
void EstimatePrepare(PluginGlobals* globals);
// Selectors 10 and 12: both estimates = imageHeight x rowBytes, rowData = null.
void EstimateStart(PluginGlobals* globals);
void EstimateFinish(PluginGlobals* globals);
// Selector 13: frees the band buffer a read left.
void WritePrepare(PluginGlobals* globals);
// Selector 18.
void AnswerFileProperty(PluginGlobals* globals);

// Opening a document. Read start (2) fixes the image and its size, read continue (3) turns the
// file into the host's scene handle and renders the preview, read finish (4) releases the band
// buffer, records the size and disposes of the scene handle the host block kept.
void ReadStart(PluginGlobals* globals);
void ReadContinue(PluginGlobals* globals);
void ReadFinish(PluginGlobals* globals);
// Selector 14: writes the scene of the scripting parameters' descriptor as a COLLADA document.
void WriteStart(PluginGlobals* globals);

// The estimate of imageHeight x rowBytes: a 64-bit product held in 32 bits without wrapping.
int32_t EstimateBytes(int16_t imageHeight, int32_t rowBytes);
