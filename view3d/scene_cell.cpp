/*
 * Turns the layer's scene descriptor into a scene the runtime can take by address, and picks the
 * name those bytes travel under. SceneFromDescriptor makes a pointer-sized cell, lists it as the
 * block's and has the scene's address written into it. PublishCell then moves the cell into the
 * block's source fields. NameSceneBytes must run after that, since it recognises the cell by those
 * fields and the registry, and adds the suffix for it alone.
 */
#include "view3d/scene_cell.h"

#include <cstdlib>

#include "scene/scene_descriptor.h"
#include "host_interface/host_suites.h"
#include "host_interface/wide_string.h"
#include "view3d/bounded_text.h"

namespace {

// The host's suites while a conversion runs, given back also when it ends in an exception.
class SuitesHeld {
public:
    // The results are not looked at here: a suite that is not held reaches DescriptorToScene as
    // null.
    explicit SuitesHeld(const BasicSuite* basic) : basic_(basic) {
        AcquireSuite(basic_, kDescriptorSuiteId, kDescriptorSuiteVersion, descriptors);
        AcquireSuite(basic_, kListSuiteId, kListSuiteVersion, lists);
    }
    ~SuitesHeld() {
        ReleaseSuite(basic_, kDescriptorSuiteId, kDescriptorSuiteVersion, descriptors);
        ReleaseSuite(basic_, kListSuiteId, kListSuiteVersion, lists);
    }
    SuitesHeld(const SuitesHeld&) = delete;
    SuitesHeld& operator=(const SuitesHeld&) = delete;

    const DescriptorSuite* descriptors = nullptr;  // null when not held
    const ListSuite* lists = nullptr;

private:
    const BasicSuite* basic_;
};

}  // namespace

ConvertedScene SceneFromDescriptor(const Render3DRequest& block) {
    ConvertedScene result;
    SuitesHeld suites(block.basicSuite);
    // Zeroed memory, so the cell reads as null until a scene is written into it.
    void* cell = std::calloc(1, sizeof(SceneRecord*));
    if (cell == nullptr) return result;
    try {
        // CellPointer's deleter is meant for a listed cell, so listing comes first. If listing
        // throws, plain free is the right release. From the next step on, an exception in the
        // conversion frees the cell through the deleter, which keeps the block's address; the
        // block must therefore outlive the pointer.
        RegisterBlockItem(BlockItem::SceneCell, cell, &block);
    } catch (...) {
        std::free(cell);
        throw;
    }
    result.cell = CellPointer(cell, CellRelease{&block});
    result.converted = DescriptorToScene(suites.descriptors, suites.lists, block.sceneDescriptor,
                                         static_cast<SceneRecord**>(cell)) != 0;
    return result;
}

void PublishCell(Render3DRequest& block, CellPointer cell) {
    // release() gives up ownership without running the deleter, so the cell now lives on as the
    // block's source data.
    block.sourceData = cell.release();
    block.sourceSize = sizeof(SceneRecord*);
}

namespace {

const char16_t kSceneSuffix[] = u".p3d";
constexpr int32_t kSceneSuffixUnits = 4;

char16_t Lower(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit; }

// Letter case aside, as a runtime may compare it.
bool EndsWithSceneSuffix(const char16_t* path) {
    const int32_t units = BoundedLength(path, kPathUnits);
    // Also covers a path with no terminator within kPathUnits, whose length comes back negative.
    if (units < kSceneSuffixUnits) return false;
    for (int32_t i = 0; i < kSceneSuffixUnits; ++i) {
        if (Lower(path[units - kSceneSuffixUnits + i]) != kSceneSuffix[i]) return false;
    }
    return true;
}

}  // namespace

bool SceneSuffixFits(const char16_t* path) {
    const int32_t units = BoundedLength(path, kPathUnits);
    // Strictly less leaves room for the terminator: the longest path that passes has kPathUnits -
    // 5 units, and the suffix brings it to kPathUnits - 1.
    return units >= 0 && units + kSceneSuffixUnits < kPathUnits;
}

bool NameSceneBytes(const Render3DRequest& block, char16_t* path) {
    // The size alone proves nothing, as host bytes may be just as long; the registry must also
    // list the pointer as this block's cell.
    const bool ownCell =
        block.sourceSize == sizeof(SceneRecord*) && IsBlockItem(BlockItem::SceneCell, block.sourceData, &block);
    if (ownCell) return AppendBounded(path, kPathUnits, kSceneSuffix);
    return !EndsWithSceneSuffix(path);
}
