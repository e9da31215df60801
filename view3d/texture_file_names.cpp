/*
 * Builds the paths of texture image files from texture names so that the file names do not clash.
 * Each name is cut to its last component, cleaned, given a free file name and joined to the
 * folder. TextureImagePaths compares names within one call, while LayerTextureImagePaths keeps a
 * record for the whole process and gives a listed texture its earlier file again.
 */
#include "view3d/texture_file_names.h"

#include <map>
#include <set>
#include <tuple>

namespace {

std::u16string LastComponent(const std::u16string& name) {
    const size_t separator = name.find_last_of(u"/\\");
    // "maps/wood.jpg" gives "wood.jpg"; a name that ends in a separator gives an empty component.
    return separator == std::u16string::npos ? name : name.substr(separator + 1);
}

bool AllowedInFileName(char16_t unit) {
    if (unit < 0x20) return false;
    return std::u16string(u"<>:\"|?*").find(unit) == std::u16string::npos;
}

char16_t Lower(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit; }

std::u16string Folded(const std::u16string& text) {
    std::u16string folded(text);
    for (char16_t& unit : folded) unit = Lower(unit);
    return folded;
}

// Names the system keeps for devices, whatever follows the first dot.
bool IsDeviceName(const std::u16string& component) {
    // Without a dot, find gives npos and the whole component is compared. "NUL.tga" is cut to
    // "nul" and so counts as a device.
    const std::u16string base = Folded(component.substr(0, component.find(u'.')));
    static const std::set<std::u16string> kDevices = {
        u"con",  u"prn",  u"aux",  u"nul",  u"com1", u"com2", u"com3", u"com4", u"com5", u"com6", u"com7",
        u"com8", u"com9", u"lpt1", u"lpt2", u"lpt3", u"lpt4", u"lpt5", u"lpt6", u"lpt7", u"lpt8", u"lpt9"};
    return kDevices.count(base) != 0;
}

std::u16string SafeComponent(const std::u16string& name) {
    std::u16string component = LastComponent(name);
    for (char16_t& unit : component) {
        if (!AllowedInFileName(unit)) unit = u'_';
    }
    // Tested after the replacement, on the text that will be used: "con:" has become "con_" and
    // needs no prefix, while "con.tga" becomes "_con.tga".
    if (IsDeviceName(component)) component.insert(component.begin(), u'_');
    return component;
}

std::u16string Number(unsigned value) {
    std::u16string digits;
    // The body runs before the test, so 0 gives "0" and not an empty text.
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    return digits;
}

// The first of the component's file names that no one took, letter case aside.
std::u16string FreeFileName(const std::u16string& component, const std::set<std::u16string>& taken) {
    std::u16string file = component + u".png";
    for (unsigned suffix = 2; taken.count(Folded(file)) != 0; ++suffix) {
        file = component + u"-" + Number(suffix) + u".png";
    }
    return file;
}

// Adds no separator, so the folder must end with its own. The 1 is for the terminator: 19 units of
// path need a capacity of 20.
std::u16string InFolder(const std::u16string& folder, const std::u16string& file, size_t capacity) {
    const std::u16string path = folder + file;
    return folder.empty() || path.size() + 1 > capacity ? std::u16string() : path;
}

// The file names handed to layers in this process.
struct LayerFiles {
    std::set<std::u16string> taken;  // folded
    // By layer, texture name and how many textures of that name came before it in the list.
    std::map<std::tuple<uint32_t, std::u16string, size_t>, std::u16string> given;
};

}  // namespace

std::vector<std::u16string> TextureImagePaths(const std::u16string& folder, const std::vector<std::u16string>& names,
                                              size_t capacity) {
    std::vector<std::u16string> paths;
    std::set<std::u16string> taken;
    for (const std::u16string& name : names) {
        const std::u16string file = FreeFileName(SafeComponent(name), taken);
        taken.insert(Folded(file));
        // An empty path still takes its place, which keeps the paths in step with the names.
        paths.push_back(InFolder(folder, file, capacity));
    }
    return paths;
}

std::vector<std::u16string> LayerTextureImagePaths(uint32_t layer, const std::u16string& folder,
                                                   const std::vector<std::u16string>& names, size_t capacity) {
    static LayerFiles files;
    std::vector<std::u16string> paths;
    std::map<std::u16string, size_t> seen;
    for (const std::u16string& name : names) {
        // The count tells equal names apart: two textures "wood" of layer 3 get the keys (3, wood,
        // 0) and (3, wood, 1), and the next call finds both again in the same order.
        auto key = std::make_tuple(layer, name, seen[name]++);
        auto found = files.given.find(key);
        if (found == files.given.end()) {
            std::u16string file = FreeFileName(SafeComponent(name), files.taken);
            // Has to come before the emplace, which moves `file` away.
            files.taken.insert(Folded(file));
            found = files.given.emplace(std::move(key), std::move(file)).first;
        }
        // Just the file name is remembered; folder and capacity are applied anew on each call.
        paths.push_back(InFolder(folder, found->second, capacity));
    }
    return paths;
}
