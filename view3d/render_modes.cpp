#include "view3d/light_schemes.h"
#include "view3d/runtime_wrapper.h"

void RuntimeWrapper::SetRenderMode(uint32_t index, const double color1[3], const double color2[3], double valueAt64,
                                   double valueAt72, double valueAt56) {
    if (instance == nullptr || index >= kRenderModeCount) return;
    // Starts from the runtime's record so that its own bytes at offset 4 go back unchanged.
    RuntimeRenderModeRecord record{};
    GetProperty(PropRenderMode, &record);
    record.renderModeValue = kRenderModeTable[index];
    for (int i = 0; i < 3; ++i) {
        record.renderColor1[i] = color1[i];
        record.renderColor2[i] = color2[i];
    }
    record.renderValue1 = valueAt56;
    record.renderValue2 = valueAt64;
    record.renderValue3 = valueAt72;
    SetProperty(PropRenderMode, &record);
}
