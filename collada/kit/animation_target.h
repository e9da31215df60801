// Channel targets: "id/sid[/sid...]" followed by a member (".X", ".ANGLE", "(i)", "(i)(j)") or
// nothing for the whole value, resolved onto the values of a node's transform or a camera's
// field of view.
#pragma once

#include <string>

namespace kit {

class FCDAnimated;
class FCDocument;

struct AnimationTarget {
    FCDAnimated* animated = nullptr;  // null: the address names nothing this kit animates
    size_t firstValue = 0;
    bool wholeValue = false;  // every value from firstValue on, one per output component
};

AnimationTarget ResolveAnimationTarget(FCDocument& document, const std::string& address);

}  // namespace kit
