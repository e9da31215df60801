// dae-host: drives the format module through its entry point, as the host does.
#include <cstdio>
#include <cstring>

#include "host/loaded_module.h"

int main(int argc, char** argv) {
    LoadedModule module;
    if (!module.Load()) {
        std::fprintf(stderr, "dae-host: %s\n", module.error().c_str());
        return 1;
    }
    if (argc > 1 && std::strcmp(argv[1], "--probe") == 0) {
        const int16_t result = module.Call(1, nullptr);
        std::printf("ENTRYPOINT1 answered %d\n", result);
        return result == 0 ? 0 : 1;
    }
    std::printf("module loaded; opening documents is not built yet\n");
    return 0;
}
