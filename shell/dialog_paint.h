// The grey look of the module's dialogs: one background brush of the button-face colour while a
// dialog that made it is open, and the answers to the paint messages.
#pragma once

#include <cstdint>

#include "platform/dialog_layer.h"

// Deletes the brush if there is one; unless told to delete only, makes a new one.
void UpdateDialogBrush(bool deleteOnly);
platform::Brush DialogBrush();

// Fills the window's client area with `colour`.
void PaintDialogBackground(platform::Window window, platform::DeviceContext dc, uint32_t colour);

// The background and control-colour messages: true when `message` is one of them, with the
// procedure's answer in *answer (0 without the grey look).
bool AnswerPaintMessage(platform::Window window, uint32_t message, uintptr_t wParam, intptr_t* answer);
