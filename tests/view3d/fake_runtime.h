// A recording runtime instance in the test process, and a stand-in for the runtime library that
// hands such instances to the loader. Every call is journalled in order; property writes keep
// their bytes; property reads answer what the test put in `reported` (nothing otherwise).
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "view3d/runtime_interface.h"

struct PropertyWrite {
    int32_t property;
    std::vector<uint8_t> bytes;

    template <typename Record>
    Record As() const {
        Record record{};
        std::memcpy(&record, bytes.data(), bytes.size() < sizeof record ? bytes.size() : sizeof record);
        return record;
    }
};

struct FakeRuntime {
    RuntimeInstance base;  // first: the loader's pointer is this object's address

    FakeRuntime();

    std::vector<std::string> calls;
    std::vector<PropertyWrite> writes;
    std::map<int32_t, std::vector<uint8_t>> reported;

    template <typename Record>
    void Report(int32_t property, const Record& record) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
        reported[property].assign(bytes, bytes + sizeof record);
    }
    // The writes of one property, in order.
    std::vector<PropertyWrite> WritesOf(int32_t property) const;

    int32_t initializeResult = 1;
    int32_t setViewResult = 1;
    int32_t loadResult = 1;
    std::vector<RendererInfo> renderers;  // the runtime's list
    int32_t currentRenderer = 0;          // index into renderers
    int32_t defaultRenderer = 0;
    RuntimeNode* rootNode = reinterpret_cast<RuntimeNode*>(0x1000);

    // What the last LoadStream saw.
    std::u16string streamName;
    std::vector<uint8_t> streamBytes;
    Q7KRuntimeStream* stream = nullptr;

    std::vector<int32_t> lastView;  // the eleven SetView arguments, doubles as ints
    double lastViewDoubles[2] = {};
    RuntimeImage lastImage{};
    double lastNodeMatrix[16] = {};

    // Textures: the names listed, each one's value, and what a count or an image query answers.
    std::vector<std::u16string> textureNames;
    std::vector<int32_t> textureValues;
    std::optional<int32_t> textureCountAnswer;  // instead of the number of names
    bool unterminatedNames = false;             // names fill the whole buffer without a terminator
    bool nameThrows = false;                    // a name query ends in an exception
    int32_t queryResult = 1;
    int32_t queryChannels = 4;  // the row bytes answered are the asked width times this
    std::vector<uint8_t> queryPixels = std::vector<uint8_t>(64);

    RuntimeFileOpenCallback openFile = nullptr;
    void* openFileContext = nullptr;
    RuntimeTextCallback text = nullptr;
    void* textContext = nullptr;
};

RendererInfo MakeRenderer(const char* name, int32_t id, uint8_t software);

// The library the loader finds. Installing it replaces the loader's system calls until the object
// is destroyed; one at a time.
class FakeRuntimeLibrary {
public:
    FakeRuntimeLibrary();
    ~FakeRuntimeLibrary();

    static FakeRuntimeLibrary& Current();

    bool present = true;            // the library file exists
    bool exportsPresent = true;     // both exports are found
    bool createsInstances = true;   // the create export answers an instance
    std::u16string executableFolder = u"/apps/host/";

    int32_t loads = 0;
    int32_t unloads = 0;
    std::vector<std::u16string> loadedPaths;
    std::u16string directoryDuringLoad;
    std::vector<FakeRuntime*> live;  // instances not yet retired, oldest first
    int32_t created = 0;
    int32_t retired = 0;
    // Called on each new instance, to configure it before the wrapper uses it.
    void (*prepare)(FakeRuntime& runtime) = nullptr;

    FakeRuntime* Last() { return live.empty() ? nullptr : live.back(); }
};
