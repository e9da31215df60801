/*
 * Builds an in-process replacement for the 3D runtime: plain functions fill a method table, and
 * each one finds its FakeRuntime behind the instance pointer, journals the call, then stores the
 * arguments or answers from fields the test has set. A second group of functions replaces the
 * loader's system calls, so loading the library leads to CreateInstance and RetireInstance here.
 * These reach the installed FakeRuntimeLibrary through one global pointer, so a library object
 * must exist before the loader runs and must outlive the wrappers that use its instances.
 */
#include "view3d/fake_runtime.h"

#include <cstring>
#include <stdexcept>

#include "platform/platform.h"
#include "view3d/runtime_loader.h"

namespace {

// The cast works only while base sits at offset 0 of FakeRuntime; moving that field would break
// every entry below.
FakeRuntime* Self(RuntimeInstance* instance) { return reinterpret_cast<FakeRuntime*>(instance); }

// Gives the journal form of a one-number call: Call("GetProperty", 7) returns "GetProperty 7".
std::string Call(const char* name, int32_t value) { return std::string(name) + " " + std::to_string(value); }

int32_t ZQ_THISCALL Initialize(RuntimeInstance* self, int32_t zero) {
    Self(self)->calls.push_back(Call("Initialize", zero));
    return Self(self)->initializeResult;
}

int32_t ZQ_THISCALL SetTextCallback(RuntimeInstance* self, RuntimeTextCallback callback, void* context) {
    Self(self)->calls.push_back("SetTextCallback");
    Self(self)->text = callback;
    Self(self)->textContext = context;
    return 1;
}

int32_t ZQ_THISCALL SetFileOpenCallback(RuntimeInstance* self, RuntimeFileOpenCallback callback, void* context) {
    Self(self)->calls.push_back("SetFileOpenCallback");
    Self(self)->openFile = callback;
    Self(self)->openFileContext = context;
    return 1;
}

int32_t ZQ_THISCALL SetNavigationTool(RuntimeInstance* self, const char16_t* tool, int32_t zero) {
    std::string name;
    // A null tool counts as an empty name, which leaves two spaces in the entry:
    // "SetNavigationTool  0". The cast keeps one byte per unit, so only ASCII names stay readable.
    for (const char16_t* unit = tool; unit != nullptr && *unit != 0; ++unit) name += static_cast<char>(*unit);
    Self(self)->calls.push_back("SetNavigationTool " + name + " " + std::to_string(zero));
    return 1;
}

// Reads the whole stream during the call, so a test can check name and bytes after the stream is
// gone. The stream pointer itself is only remembered, not owned. The content is captured even when
// loadResult reports a failure.
int32_t ZQ_THISCALL LoadStream(RuntimeInstance* self, Q7KRuntimeStream* stream, int32_t zero1, int32_t zero2) {
    FakeRuntime& fake = *Self(self);
    fake.calls.push_back("LoadStream " + std::to_string(zero1) + " " + std::to_string(zero2));
    fake.stream = stream;
    const RuntimeStreamVtbl* table = StreamTable(stream);
    // Cleared first, so a stream without a name does not keep the name of the load before it.
    fake.streamName.clear();
    if (const char16_t* name = table->GetName(stream)) fake.streamName = name;
    const uint64_t size = table->Size(stream);
    fake.streamBytes.assign(static_cast<size_t>(size), 0);
    if (size > 0) table->Read(stream, fake.streamBytes.data(), static_cast<uint32_t>(size));
    return fake.loadResult;
}

int32_t ZQ_THISCALL SetView(RuntimeInstance* self, void* window, int32_t zero1, int32_t zero2, int32_t fullWidth,
                            int32_t fullHeight, double fullWidthValue, double fullHeightValue, int32_t viewX,
                            int32_t viewY, int32_t viewWidth, int32_t viewHeight) {
    FakeRuntime& fake = *Self(self);
    fake.calls.push_back("SetView");
    // Nine integers in argument order, with the window reduced to 1 or 0 because its address
    // differs between runs; viewX is at index 5. The two doubles are kept apart in
    // lastViewDoubles.
    fake.lastView = {window == nullptr ? 0 : 1, zero1, zero2, fullWidth, fullHeight, viewX, viewY, viewWidth, viewHeight};
    fake.lastViewDoubles[0] = fullWidthValue;
    fake.lastViewDoubles[1] = fullHeightValue;
    return fake.setViewResult;
}

// Draws nothing. The image struct is copied, but its pixel pointer still refers to the caller's
// buffer, so lastImage.pixels is usable only while that buffer lives.
int32_t ZQ_THISCALL RenderSoftware(RuntimeInstance* self, RuntimeImage* image) {
    Self(self)->calls.push_back("RenderSoftware");
    Self(self)->lastImage = *image;
    return 1;
}

int32_t ZQ_THISCALL RenderHardware(RuntimeInstance* self, RuntimeImage* image) {
    Self(self)->calls.push_back("RenderHardware");
    Self(self)->lastImage = *image;
    return 1;
}

int32_t ZQ_THISCALL CompleteLoad(RuntimeInstance* self, int32_t a, int32_t b, int32_t c) {
    Self(self)->calls.push_back("CompleteLoad " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    return 1;
}

int32_t ZQ_THISCALL GetRendererCount(RuntimeInstance* self) {
    Self(self)->calls.push_back("GetRendererCount");
    return static_cast<int32_t>(Self(self)->renderers.size());
}

// The entry is journalled before at() checks the index, so a bad index still shows up in calls. A
// negative one becomes a huge size_t and throws std::out_of_range like any index past the end.
int32_t ZQ_THISCALL GetRendererInfo(RuntimeInstance* self, int32_t index, RendererInfo* info) {
    Self(self)->calls.push_back(Call("GetRendererInfo", index));
    *info = Self(self)->renderers.at(static_cast<size_t>(index));
    return 1;
}

// Translates an id into an index into renderers: with the default list, id 2 sets currentRenderer
// to 1. An unknown id leaves the selection as it was and still answers 1; of duplicate ids the
// last wins.
int32_t ZQ_THISCALL SelectRenderer(RuntimeInstance* self, int32_t id) {
    FakeRuntime& fake = *Self(self);
    fake.calls.push_back(Call("SelectRenderer", id));
    for (size_t i = 0; i < fake.renderers.size(); ++i) {
        if (fake.renderers[i].id == id) fake.currentRenderer = static_cast<int32_t>(i);
    }
    return 1;
}

int32_t ZQ_THISCALL GetCurrentRenderer(RuntimeInstance* self, RendererInfo* info) {
    Self(self)->calls.push_back("GetCurrentRenderer");
    *info = Self(self)->renderers.at(static_cast<size_t>(Self(self)->currentRenderer));
    return 1;
}

int32_t ZQ_THISCALL GetDefaultRenderer(RuntimeInstance* self, RendererInfo* info) {
    Self(self)->calls.push_back("GetDefaultRenderer");
    *info = Self(self)->renderers.at(static_cast<size_t>(Self(self)->defaultRenderer));
    return 1;
}

// Answers 0 and leaves the record untouched for a property the test has not reported. Otherwise it
// copies as many bytes as were reported, so the caller's record must be at least that large.
int32_t ZQ_THISCALL GetProperty(RuntimeInstance* self, int32_t property, void* record, int32_t zero) {
    FakeRuntime& fake = *Self(self);
    fake.calls.push_back(Call("GetProperty", property) + " " + std::to_string(zero));
    auto found = fake.reported.find(property);
    if (found == fake.reported.end()) return 0;
    std::memcpy(record, found->second.data(), found->second.size());
    return 1;
}

// The call carries no length, so PropertyRecordSize decides how many bytes are copied. A write
// does not change reported: a later GetProperty still answers what the test put there.
int32_t ZQ_THISCALL SetProperty(RuntimeInstance* self, int32_t property, const void* record) {
    FakeRuntime& fake = *Self(self);
    fake.calls.push_back(Call("SetProperty", property));
    const auto* bytes = static_cast<const uint8_t*>(record);
    fake.writes.push_back({property, std::vector<uint8_t>(bytes, bytes + PropertyRecordSize(property))});
    return 1;
}

int32_t ZQ_THISCALL SetNodeMatrix(RuntimeInstance* self, RuntimeNode* node, int32_t nine, const double* matrix,
                                  int32_t zero) {
    FakeRuntime& fake = *Self(self);
    // The first number is 1 when the node is this fake's root and 0 otherwise, which keeps pointer
    // values out of the journal.
    fake.calls.push_back("SetNodeMatrix " + std::to_string(node == fake.rootNode) + " " + std::to_string(nine) + " " +
                         std::to_string(zero));
    // Copies 16 doubles whatever nine says, so the matrix must hold that many.
    std::memcpy(fake.lastNodeMatrix, matrix, sizeof fake.lastNodeMatrix);
    return 1;
}

RuntimeNode* ZQ_THISCALL GetRootNode(RuntimeInstance* self) {
    Self(self)->calls.push_back("GetRootNode");
    return Self(self)->rootNode;
}

int32_t ZQ_THISCALL RefreshView(RuntimeInstance* self) {
    Self(self)->calls.push_back("RefreshView");
    return 1;
}

// A null path becomes the word "null", so the journal tells it apart from an empty path.
std::string Narrow(const char16_t* text) {
    return text == nullptr ? std::string("null") : platform::ToUtf8(std::u16string(text));
}

int32_t ZQ_THISCALL SetTextureSource(RuntimeInstance* self, int32_t index, const char16_t* path) {
    Self(self)->calls.push_back(Call("SetTextureSource", index) + " " + Narrow(path));
    return 1;
}

int32_t ZQ_THISCALL GetTextureCount(RuntimeInstance* self) {
    FakeRuntime& fake = *Self(self);
    fake.calls.push_back("GetTextureCount");
    // Tests whether an answer was set, not its value, so a test can make the runtime report 0 or a
    // count that disagrees with the names.
    return fake.textureCountAnswer ? *fake.textureCountAnswer : static_cast<int32_t>(fake.textureNames.size());
}

// Plays one of several name behaviours, with nameThrows taking precedence over unterminatedNames.
// An index outside the list leaves the buffer untouched. The returned value is looked up
// separately in textureValues, so a texture can have a name and still answer 0.
int32_t ZQ_THISCALL GetTextureName(RuntimeInstance* self, int32_t index, char16_t* name) {
    FakeRuntime& fake = *Self(self);
    fake.calls.push_back(Call("GetTextureName", index));
    if (fake.nameThrows) throw std::runtime_error("no name");
    if (fake.unterminatedNames) {
        for (int32_t i = 0; i < kTextureNameUnits; ++i) name[i] = u'x';
    } else if (index >= 0 && static_cast<size_t>(index) < fake.textureNames.size()) {
        const std::u16string& text = fake.textureNames[static_cast<size_t>(index)];
        // The extra unit is the terminator: "wood" copies 5 units, 10 bytes. Nothing is cut here,
        // so a test's name plus terminator must fit the caller's buffer.
        std::memcpy(name, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    }
    const bool valued = index >= 0 && static_cast<size_t>(index) < fake.textureValues.size();
    return valued ? fake.textureValues[static_cast<size_t>(index)] : 0;
}

int32_t ZQ_THISCALL WriteTextureFile(RuntimeInstance* self, int32_t index, const char16_t* path, int32_t flag) {
    Self(self)->calls.push_back(Call("WriteTextureFile", index) + " " + Narrow(path) + " " + std::to_string(flag));
    return 1;
}

// Width and height are inputs from the caller; rowBytes and pixels are the answer. A queryResult
// of 0 leaves both unset.
int32_t ZQ_THISCALL QueryTextureImage(RuntimeInstance* self, int32_t index, RuntimeImage* image) {
    FakeRuntime& fake = *Self(self);
    fake.calls.push_back(Call("QueryTextureImage", index) + " " + std::to_string(image->width) + " " +
                         std::to_string(image->height));
    if (fake.queryResult == 0) return 0;
    // With the default 4 channels a width of 4 gives 16 bytes a row, so the default 64 bytes of
    // queryPixels cover a 4 by 4 image. A test asking for more must enlarge the vector.
    image->rowBytes = image->width * fake.queryChannels;
    // Points into the fake's own vector: valid until queryPixels is resized or the instance is
    // retired.
    image->pixels = fake.queryPixels.data();
    return fake.queryResult;
}

int32_t ZQ_THISCALL PrepareTextureExport(RuntimeInstance* self, int32_t index) {
    Self(self)->calls.push_back(Call("PrepareTextureExport", index));
    return 1;
}

// A slot that the module starts to call needs a function above and a line here.
RuntimeInstanceVtbl MakeTable() {
    RuntimeInstanceVtbl table{};  // the slots the module never calls stay null: a call there crashes at once
    table.Initialize = &Initialize;
    table.SetTextCallback = &SetTextCallback;
    table.SetFileOpenCallback = &SetFileOpenCallback;
    table.SetNavigationTool = &SetNavigationTool;
    table.LoadStream = &LoadStream;
    table.SetView = &SetView;
    table.RenderSoftware = &RenderSoftware;
    table.RenderHardware = &RenderHardware;
    table.CompleteLoad = &CompleteLoad;
    table.GetRendererCount = &GetRendererCount;
    table.GetRendererInfo = &GetRendererInfo;
    table.SelectRenderer = &SelectRenderer;
    table.GetCurrentRenderer = &GetCurrentRenderer;
    table.GetDefaultRenderer = &GetDefaultRenderer;
    table.GetProperty = &GetProperty;
    table.SetProperty = &SetProperty;
    table.SetNodeMatrix = &SetNodeMatrix;
    table.GetRootNode = &GetRootNode;
    table.RefreshView = &RefreshView;
    table.SetTextureSource = &SetTextureSource;
    table.GetTextureCount = &GetTextureCount;
    table.GetTextureName = &GetTextureName;
    table.WriteTextureFile = &WriteTextureFile;
    table.QueryTextureImage = &QueryTextureImage;
    table.PrepareTextureExport = &PrepareTextureExport;
    return table;
}

// Shared by the fakes, whose base keeps its address; what differs between instances lives in
// FakeRuntime.
const RuntimeInstanceVtbl kTable = MakeTable();

// ---- The library ----

FakeRuntimeLibrary* g_library = nullptr;
// Only its address matters: it is the non-null handle that Load returns and the destructor
// recognises.
int g_handle = 0;

// The new instance belongs to the library's live list until it is retired. The prepare hook runs
// before the instance is listed, so Last() inside it still gives the previous one.
RuntimeInstance* ZQ_CDECL CreateInstance() {
    FakeRuntimeLibrary& library = FakeRuntimeLibrary::Current();
    if (!library.createsInstances) return nullptr;
    auto* runtime = new FakeRuntime();
    if (library.prepare != nullptr) library.prepare(*runtime);
    library.live.push_back(runtime);
    ++library.created;
    return &runtime->base;
}

// Looks the pointer up by address among the live instances and throws if it is not there, so
// retiring a foreign pointer fails loudly. The return after erase is needed because the iterator
// is no longer valid.
void ZQ_CDECL RetireInstance(RuntimeInstance* instance) {
    FakeRuntimeLibrary& library = FakeRuntimeLibrary::Current();
    for (auto it = library.live.begin(); it != library.live.end(); ++it) {
        if (&(*it)->base == instance) {
            delete *it;
            library.live.erase(it);
            ++library.retired;
            return;
        }
    }
    throw std::logic_error("retired an instance the library never made");
}

bool ExecutableFolder(std::u16string& folder) {
    folder = FakeRuntimeLibrary::Current().executableFolder;
    return !folder.empty();
}

// The path is recorded before presence is checked: loadedPaths lists attempts, while loads counts
// successes.
platform::Library Load(const std::u16string& folder, const std::u16string& fileName, int32_t* error) {
    FakeRuntimeLibrary& library = FakeRuntimeLibrary::Current();
    library.loadedPaths.push_back(folder + fileName);
    // Sampled inside the call, since the loader may change the directory only for its duration.
    platform::CurrentDirectory(library.directoryDuringLoad);
    if (error != nullptr) *error = library.present ? 0 : 2;
    if (!library.present) return nullptr;
    ++library.loads;
    return &g_handle;
}

void* Symbol(platform::Library, const char* name) {
    if (!FakeRuntimeLibrary::Current().exportsPresent) return nullptr;
    if (std::strcmp(name, kCreateInstanceExport) == 0) return reinterpret_cast<void*>(&CreateInstance);
    if (std::strcmp(name, kRetireInstanceExport) == 0) return reinterpret_cast<void*>(&RetireInstance);
    return nullptr;
}

// Only counts; instances still live are not deleted by an unload.
void Free(platform::Library) { ++FakeRuntimeLibrary::Current().unloads; }

// Filled by position, so the order must follow the fields of RuntimeLibrarySystem.
const RuntimeLibrarySystem kSystem = {&ExecutableFolder, &Load, &Symbol, &Free};

}  // namespace

FakeRuntime::FakeRuntime() : base{&kTable} {
    // Both index fields start at 0, so "Raster" with id 1 is current and default until a test
    // changes them.
    renderers = {MakeRenderer("Raster", 1, 0), MakeRenderer("Software", 2, 1)};
}

std::vector<PropertyWrite> FakeRuntime::WritesOf(int32_t property) const {
    std::vector<PropertyWrite> found;
    for (const PropertyWrite& write : writes) {
        if (write.property == property) found.push_back(write);
    }
    return found;
}

RendererInfo MakeRenderer(const char* name, int32_t id, uint8_t software) {
    RendererInfo info{};
    // Copies at most one byte less than the array; as info starts zeroed, a longer name is cut but
    // still terminated.
    std::strncpy(info.name, name, sizeof info.name - 1);
    info.id = id;
    info.software = software;
    return info;
}

// Both checks come before anything is installed, because a constructor that throws gets no
// destructor call to undo it.
FakeRuntimeLibrary::FakeRuntimeLibrary() {
    if (g_library != nullptr) throw std::logic_error("one fake runtime library at a time");
    if (LoaderState().runtimeUserCount != 0) throw std::logic_error("a wrapper of an earlier test is still alive");
    g_library = this;
    SetRuntimeLibrarySystem(&kSystem);
}

// Instances left in live are deleted without counting as retired, so a wrapper must not use its
// instance after this.
FakeRuntimeLibrary::~FakeRuntimeLibrary() {
    for (FakeRuntime* runtime : live) delete runtime;
    // The state is reset only if it still holds this fake's handle, so that the handle does not
    // pass to the next test.
    if (LoaderState().runtimeLibrary == &g_handle) LoaderState() = RuntimeLoaderState{};
    SetRuntimeLibrarySystem(nullptr);
    g_library = nullptr;
}

FakeRuntimeLibrary& FakeRuntimeLibrary::Current() {
    if (g_library == nullptr) throw std::logic_error("no fake runtime library installed");
    return *g_library;
}
