#include "view3d/scene_cell.h"

#include <cstdlib>

#include "scene/scene_descriptor.h"
#include "shell/host_suites.h"
#include "shell/wide_string.h"
#include "view3d/bounded_text.h"

namespace {

// The host's suites while a conversion runs, given back also when it ends in an exception.
class SuitesHeld {
public:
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
    void* cell = std::calloc(1, sizeof(SceneRecord*));
    if (cell == nullptr) return result;
    try {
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
    block.sourceData = cell.release();
    block.sourceSize = sizeof(SceneRecord*);
}

bool AppendSceneSuffix(char16_t* path) { return AppendBounded(path, kPathUnits, u".p3d"); }
