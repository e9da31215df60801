#include "shell/entry_point.h"

MODULE_EXPORT void HOSTCALL ENTRYPOINT1(int32_t, void*, intptr_t*, int16_t* result) {
    if (result != nullptr) *result = 0;
}
