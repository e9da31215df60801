/*
 * Exposes the Runtime class through a table of plain functions. An instance starts with a pointer
 * to one shared table and carries its Runtime behind it; each implemented slot steps from the
 * instance pointer to that Runtime, forwards the arguments it uses and hands back a simple result.
 * The table is built during static initialisation: traps go into all slots first, then the
 * implemented operations replace theirs. Creation and retirement handle the whole object, so the
 * slots work only on pointers that CreateRuntimeInstance returned and that have not been retired.
 */
#include "runtime/instance_table.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "runtime/runtime_state.h"

namespace rt {
namespace {

// Of and RetireRuntimeInstance cast an instance pointer straight to this type, which holds only
// while `instance` sits at offset zero.
struct InstanceObject {
    RuntimeInstance instance;  // first: its address is the instance's
    Runtime runtime;
};

Runtime& Of(RuntimeInstance* self) { return reinterpret_cast<InstanceObject*>(self)->runtime; }

// No exception leaves an operation: a failure is a false result.
template <typename Call>
int32_t Guarded(Call call) {
    try {
        return call() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

// The division counts slots correctly as long as the table holds nothing but function pointers,
// each the size of a void*.
const int32_t kSlotCount = sizeof(RuntimeInstanceVtbl) / sizeof(void*);

// Slots the module never calls: they say so and do nothing.
template <int Slot>
int32_t ZQ_THISCALL Trap(RuntimeInstance* self) {
    std::string digits = std::to_string(Slot);
    Guarded([&] {
        // Decimal digits are ASCII, so widening each char to a char16_t gives valid UTF-16.
        Of(self).Notify(u"unexpected slot " + std::u16string(digits.begin(), digits.end()));
        return true;
    });
    return 0;
}

// A trap learns its slot number only from its template argument, so each slot needs its own
// instantiation: the fold writes Trap<0> to slot 0, Trap<1> to slot 1 and so on.
template <int... Slots>
void FillTraps(void** slots, std::integer_sequence<int, Slots...>) {
    ((slots[Slots] = reinterpret_cast<void*>(&Trap<Slots>)), ...);
}

// Reports success without doing anything; the Runtime was already constructed together with its
// instance.
int32_t ZQ_THISCALL Initialize(RuntimeInstance*, int32_t) { return 1; }
int32_t ZQ_THISCALL SetTextCallback(RuntimeInstance* self, RuntimeTextCallback callback, void* context) {
    Of(self).SetTextCallback(callback, context);
    return 1;
}
int32_t ZQ_THISCALL SetFileOpenCallback(RuntimeInstance* self, RuntimeFileOpenCallback callback, void* context) {
    Of(self).SetFileOpenCallback(callback, context);
    return 1;
}
int32_t ZQ_THISCALL SetNavigationTool(RuntimeInstance* self, const char16_t* tool, int32_t) {
    // The wrapped call yields no status here, so the result is 1 unless it throws.
    return Guarded([&] {
        Of(self).SetNavigationTool(tool);
        return true;
    });
}
int32_t ZQ_THISCALL LoadStream(RuntimeInstance* self, Q7KRuntimeStream* stream, int32_t, int32_t) {
    return Guarded([&] { return Of(self).LoadStream(stream); });
}
// The unnamed pointer, two integers and two doubles belong to the slot's signature and are
// ignored; only the full size and the rectangle within it reach the Runtime.
int32_t ZQ_THISCALL SetView(RuntimeInstance* self, void*, int32_t, int32_t, int32_t fullWidth, int32_t fullHeight,
                            double, double, int32_t x, int32_t y, int32_t width, int32_t height) {
    return Of(self).SetView(fullWidth, fullHeight, x, y, width, height) ? 1 : 0;
}
// Both render slots share Runtime::Render and differ only in the flag: false here, true for the
// hardware slot.
int32_t ZQ_THISCALL RenderSoftware(RuntimeInstance* self, RuntimeImage* image) {
    return Guarded([&] { return Of(self).Render(image, false); });
}
int32_t ZQ_THISCALL RenderHardware(RuntimeInstance* self, RuntimeImage* image) {
    return Guarded([&] { return Of(self).Render(image, true); });
}
int32_t ZQ_THISCALL CompleteLoad(RuntimeInstance* self, int32_t, int32_t, int32_t) {
    return Guarded([&] {
        Of(self).CompleteLoad();
        return true;
    });
}
int32_t ZQ_THISCALL GetRendererCount(RuntimeInstance* self) { return Of(self).RendererCount(); }
int32_t ZQ_THISCALL GetRendererInfo(RuntimeInstance* self, int32_t index, RendererInfo* info) {
    return Of(self).RendererAt(index, info) ? 1 : 0;
}
int32_t ZQ_THISCALL SelectRenderer(RuntimeInstance* self, int32_t id) { return Of(self).SelectRenderer(id) ? 1 : 0; }
int32_t ZQ_THISCALL GetCurrentRenderer(RuntimeInstance* self, RendererInfo* info) {
    return Of(self).CurrentRenderer(info) ? 1 : 0;
}
int32_t ZQ_THISCALL GetDefaultRenderer(RuntimeInstance* self, RendererInfo* info) {
    return Of(self).DefaultRenderer(info) ? 1 : 0;
}
int32_t ZQ_THISCALL GetProperty(RuntimeInstance* self, int32_t property, void* record, int32_t) {
    return Guarded([&] { return Of(self).GetProperty(property, record); });
}
int32_t ZQ_THISCALL SetProperty(RuntimeInstance* self, int32_t property, const void* record) {
    return Guarded([&] { return Of(self).SetProperty(property, record); });
}
int32_t ZQ_THISCALL SetNodeMatrix(RuntimeInstance* self, RuntimeNode* node, int32_t, const double* matrix, int32_t) {
    return Of(self).SetNodeMatrix(node, matrix) ? 1 : 0;
}
RuntimeNode* ZQ_THISCALL GetRootNode(RuntimeInstance* self) { return Of(self).RootNode(); }
int32_t ZQ_THISCALL RefreshView(RuntimeInstance* self) {
    Of(self).Refresh();
    return 1;
}
int32_t ZQ_THISCALL SetTextureSource(RuntimeInstance* self, int32_t index, const char16_t* path) {
    return Guarded([&] { return Of(self).ReplaceTexture(index, path); });
}
int32_t ZQ_THISCALL GetTextureCount(RuntimeInstance* self) { return Of(self).TextureCount(); }
// Passes the Runtime's own integer through, not reduced to 0 or 1 as in most neighbouring slots.
int32_t ZQ_THISCALL GetTextureName(RuntimeInstance* self, int32_t index, char16_t* name) {
    return Of(self).TextureName(index, name);
}
int32_t ZQ_THISCALL WriteTextureFile(RuntimeInstance* self, int32_t index, const char16_t* path, int32_t) {
    return Guarded([&] { return Of(self).WriteTexture(index, path); });
}
int32_t ZQ_THISCALL QueryTextureImage(RuntimeInstance* self, int32_t index, RuntimeImage* image) {
    int32_t result = Guarded([&] { return Of(self).QueryTexture(index, image); });
    // After a failure or an exception the caller must not find a leftover pixel pointer, so both
    // fields are cleared. The image's other fields stay as QueryTexture left them.
    if (result == 0 && image != nullptr) {
        image->rowBytes = 0;
        image->pixels = nullptr;
    }
    return result;
}
int32_t ZQ_THISCALL PrepareTextureExport(RuntimeInstance* self, int32_t index) {
    return Guarded([&] { return Of(self).PrepareTexture(index); });
}

RuntimeInstanceVtbl MakeTable() {
    void* slots[kSlotCount];
    FillTraps(slots, std::make_integer_sequence<int, kSlotCount>{});
    RuntimeInstanceVtbl table;
    // Typed members cannot be assigned from void*, so the traps are copied in as raw bytes. This
    // has to come before the assignments below, which it would otherwise overwrite. An operation
    // added to the table but not assigned here stays a trap.
    std::memcpy(&table, slots, sizeof table);
    table.Initialize = Initialize;
    table.SetTextCallback = SetTextCallback;
    table.SetFileOpenCallback = SetFileOpenCallback;
    table.SetNavigationTool = SetNavigationTool;
    table.LoadStream = LoadStream;
    table.SetView = SetView;
    table.RenderSoftware = RenderSoftware;
    table.RenderHardware = RenderHardware;
    table.CompleteLoad = CompleteLoad;
    table.GetRendererCount = GetRendererCount;
    table.GetRendererInfo = GetRendererInfo;
    table.SelectRenderer = SelectRenderer;
    table.GetCurrentRenderer = GetCurrentRenderer;
    table.GetDefaultRenderer = GetDefaultRenderer;
    table.GetProperty = GetProperty;
    table.SetProperty = SetProperty;
    table.SetNodeMatrix = SetNodeMatrix;
    table.GetRootNode = GetRootNode;
    table.RefreshView = RefreshView;
    table.SetTextureSource = SetTextureSource;
    table.GetTextureCount = GetTextureCount;
    table.GetTextureName = GetTextureName;
    table.WriteTextureFile = WriteTextureFile;
    table.QueryTextureImage = QueryTextureImage;
    table.PrepareTextureExport = PrepareTextureExport;
    return table;
}

// Instances store this table's address, not a copy, so it must outlive them and can hold no
// per-instance state.
const RuntimeInstanceVtbl kTable = MakeTable();

}  // namespace

RuntimeInstance* CreateRuntimeInstance() {
    auto* object = new (std::nothrow) InstanceObject;
    if (object == nullptr) return nullptr;
    object->instance.vtbl = &kTable;
    return &object->instance;
}

void RetireRuntimeInstance(RuntimeInstance* instance) {
    // The cast back to the full object makes delete run the Runtime's destructor and free the
    // block that was allocated; deleting null does nothing.
    delete reinterpret_cast<InstanceObject*>(instance);
}

}  // namespace rt
