// dae-host: drives the format module through its entry point, as the host does.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/descriptor/descriptor_handle_format.h"
#include "host/loaded_module.h"

namespace {

// Prints the descriptor tree whose handle bytes were saved in `path`.
int DumpDescriptorFile(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "dae-host: cannot open %s\n", path);
        return 1;
    }
    std::string bytes;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    std::fclose(file);
    host::Descriptor tree;
    if (!host::ParseTree(bytes.data(), bytes.size(), &tree)) {
        std::fprintf(stderr, "dae-host: %s holds no descriptor tree\n", path);
        return 1;
    }
    std::fputs(host::DumpTree(tree).c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--dump-descriptor") == 0) return DumpDescriptorFile(argv[2]);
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
