#include "view3d/request_dispatcher.h"

// No request is served yet; every request answers as one that did nothing.
int16_t DispatchRequest3D(int32_t, Render3DRequest*) { return 0; }
