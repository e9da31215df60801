#include "view3d/scene_cell.h"

#include <cstdlib>

#include "scene/scene_descriptor.h"
#include "shell/host_suites.h"
#include "shell/wide_string.h"
#include "view3d/bounded_text.h"

namespace {

// The host's suites while a conversion runs; null when not held.
const DescriptorSuite* gDescriptorSuite = nullptr;
const ListSuite* gListSuite = nullptr;

template <typename Suite>
void Acquire(const BasicSuite* basic, const char* id, int32_t version, const Suite*& suite) {
    if (suite != nullptr || basic == nullptr || basic->acquireSuite == nullptr) return;
    const void* table = nullptr;
    if (basic->acquireSuite(id, version, &table) == 0) suite = static_cast<const Suite*>(table);
}

template <typename Suite>
void Release(const BasicSuite* basic, const char* id, int32_t version, const Suite*& suite) {
    if (suite == nullptr) return;
    if (basic != nullptr && basic->releaseSuite != nullptr) basic->releaseSuite(id, version);
    suite = nullptr;
}

// Gives the suites back also when the conversion ends in an exception.
class SuitesHeld {
public:
    explicit SuitesHeld(const BasicSuite* basic) : basic_(basic) {
        Acquire(basic_, kDescriptorSuiteId, kDescriptorSuiteVersion, gDescriptorSuite);
        Acquire(basic_, kListSuiteId, kListSuiteVersion, gListSuite);
    }
    ~SuitesHeld() {
        Release(basic_, kDescriptorSuiteId, kDescriptorSuiteVersion, gDescriptorSuite);
        Release(basic_, kListSuiteId, kListSuiteVersion, gListSuite);
    }
    SuitesHeld(const SuitesHeld&) = delete;
    SuitesHeld& operator=(const SuitesHeld&) = delete;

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
        RegisterBlockItem(BlockItem::SceneCell, cell);
    } catch (...) {
        std::free(cell);
        throw;
    }
    result.cell.reset(cell);
    result.converted = DescriptorToScene(gDescriptorSuite, gListSuite, block.sceneDescriptor,
                                         static_cast<SceneRecord**>(cell)) != 0;
    return result;
}

void PublishCell(Render3DRequest& block, CellPointer cell) {
    block.sourceData = cell.release();
    block.sourceSize = sizeof(SceneRecord*);
}

bool AppendSceneSuffix(char16_t* path) { return AppendBounded(path, kPathUnits, u".p3d"); }
