// The dispatcher of the host's 3D requests on a request block.
#pragma once

#include "view3d/render_request.h"
