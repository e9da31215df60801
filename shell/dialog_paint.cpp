/*
 * Paints the grey dialog look with one brush shared by the module's dialogs. A dialog procedure
 * calls UpdateDialogBrush when it opens and closes, and passes its other messages to
 * AnswerPaintMessage, which paints only if the module's look asks for grey.
 */
#include "shell/dialog_paint.h"

#include "shell/dialog_look.h"

namespace {
platform::Brush g_brush = nullptr;
}  // namespace

void UpdateDialogBrush(bool deleteOnly) {
    if (g_brush != nullptr) {
        platform::DeleteBrush(g_brush);
        g_brush = nullptr;
    }
    // The old brush is deleted first, so repeated calls never leave one behind.
    if (!deleteOnly) g_brush = platform::CreateSolidBrush(platform::SystemColour(platform::kColourButtonFace));
}

platform::Brush DialogBrush() { return g_brush; }

void PaintDialogBackground(platform::Window window, platform::DeviceContext dc, uint32_t colour) {
    // FillOpaque takes no colour, so the context's background colour must be set beforehand.
    platform::SetBackgroundColour(dc, colour);
    platform::WindowRect area;
    if (platform::ClientRect(window, &area)) platform::FillOpaque(dc, area);
}

bool AnswerPaintMessage(platform::Window window, uint32_t message, uintptr_t wParam, intptr_t* answer) {
    auto dc = reinterpret_cast<platform::DeviceContext>(wParam);
    const bool grey = ModuleDialogLook().greyDialogs;
    switch (message) {
        case platform::kMessageEraseBackground:
            *answer = 0;
            if (grey) {
                PaintDialogBackground(window, dc, platform::SystemColour(platform::kColourButtonFace));
                *answer = 1;
            }
            return true;
        case platform::kMessageColourButton:
        case platform::kMessageColourStatic:
            *answer = 0;
            if (grey) {
                platform::SetBackgroundMode(dc, platform::kBackgroundTransparent);
                // The system paints the control's background with the returned brush, which stays
                // the module's property.
                platform::SetBackgroundColour(dc, platform::SystemColour(platform::kColourButtonFace));
                *answer = reinterpret_cast<intptr_t>(DialogBrush());
            }
            return true;
        default:
            return false;
    }
}
