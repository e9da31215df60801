/*
 * Walks a node tree depth first with a stack of its own instead of recursion, so depth costs heap
 * and not call stack. Run keeps looking at the top frame: it follows the next instance, else
 * enters the next child, else pops. Enter pushes the frame before it calls the visitor, so the
 * stack then reads as the path to the visited node. Nesting depth, cycles and the total of
 * followed instances are checked before an instanced node is entered.
 */
#include "collada/node_walk.h"

#include <unordered_map>

#include "collada/kit/document.h"
#include "collada/kit/entity_instance.h"
#include "collada/kit/kit_types.h"
#include "collada/kit/scene_node.h"

namespace {

// Nested node instances multiply: a few lines of a document can ask for billions of nodes.
constexpr size_t kMaxInstancedVisits = size_t{1} << 18;

struct Frame {
    kit::FCDSceneNode* node = nullptr;
    kit::Matrix44 world;
    std::string id;
    std::string prefix;
    // These two cursors let the walk resume a node where it left off once a subtree is popped.
    size_t nextInstance = 0;
    size_t nextChild = 0;
    // How often this node has instanced each node so far.
    std::unordered_map<const kit::FCDSceneNode*, unsigned> instanced;
};

class Walk {
public:
    Walk(kit::FCDocument* document, const std::function<void(const WalkedNode&)>& visit) : document_(document), visit_(visit) {}

    void Run(kit::FCDSceneNode* start, const kit::Matrix44& parentWorld) {
        Enter(start, parentWorld, start->GetDaeId(), std::string());
        while (!stack_.empty()) {
            Frame& top = stack_.back();
            if (top.nextInstance < top.node->GetInstanceCount()) {
                // The cursor moves on before the call, since entering a node can reallocate the
                // stack and leave `top` dangling.
                FollowInstance(top, top.node->GetInstance(top.nextInstance++));
            } else if (top.nextChild < top.node->GetChildrenCount()) {
                kit::FCDSceneNode* child = top.node->GetChild(top.nextChild++);
                if (CanNest(child)) Enter(child, top.world, top.prefix + child->GetDaeId(), top.prefix);
            } else {
                stack_.pop_back();
            }
        }
    }

private:
    void Enter(kit::FCDSceneNode* node, const kit::Matrix44& parentWorld, std::string id, std::string prefix) {
        Frame frame;
        frame.node = node;
        // `parentWorld` may refer into the stack (Run passes top.world), so it is read before
        // push_back can move the frames.
        frame.world = kit::Multiply(node->CalculateLocalTransform(), parentWorld);
        frame.id = std::move(id);
        frame.prefix = std::move(prefix);
        stack_.push_back(std::move(frame));
        const Frame& entered = stack_.back();
        WalkedNode walked{entered.node, entered.world, entered.id, entered.prefix, {}};
        walked.chain.reserve(stack_.size());
        for (const Frame& f : stack_) walked.chain.push_back(f.node);
        visit_(walked);
    }

    void FollowInstance(Frame& frame, kit::FCDEntityInstance* instance) {
        if (instance->GetEntityType() != kit::EntityType::kSceneNode) return;
        auto* target = static_cast<kit::FCDSceneNode*>(instance->GetEntity());
        if (target == nullptr) {
            Warn("the node instance \"" + instance->GetUrl() + "\" does not resolve; skipped");
            return;
        }
        // If A instances B and B instances A, the stack is A, B and the walk would not end by
        // itself. A node instanced twice side by side passes, as its first frame is already
        // popped.
        for (const Frame& on : stack_)
            if (on.node == target) {
                Warn("the node instance \"" + instance->GetUrl() + "\" reaches a node of its own path; not followed");
                return;
            }
        if (!CanNest(target)) return;
        // The limit of 262144 covers the whole walk, and the warning comes once, at instance
        // 262145. Children of an instanced node are not counted.
        if (++instancedVisits_ > kMaxInstancedVisits) {
            if (instancedVisits_ == kMaxInstancedVisits + 1) Warn("too many node instances; the rest are not followed");
            return;
        }
        // Node "a" instancing "b" twice yields "a-b" and then "a-2-b".
        unsigned seen = ++frame.instanced[target];
        std::string prefix = frame.id + "-" + (seen > 1 ? std::to_string(seen) + "-" : std::string());
        kit::Matrix44 world = frame.world;  // `frame` may move as the stack grows
        Enter(target, world, prefix + target->GetDaeId(), prefix);
    }

    bool CanNest(const kit::FCDSceneNode* node) {
        if (stack_.size() < static_cast<size_t>(kit::kMaxNesting)) return true;
        Warn("the node \"" + node->GetDaeId() + "\" is nested too deeply; not walked");
        return false;
    }

    void Warn(const std::string& text) {
        if (document_ != nullptr) document_->Report(kit::ErrorLevel::kWarning, text);
    }

    kit::FCDocument* document_;
    const std::function<void(const WalkedNode&)>& visit_;
    std::vector<Frame> stack_;
    size_t instancedVisits_ = 0;
};

}  // namespace

void WalkNodeTree(kit::FCDSceneNode* start, const kit::Matrix44& parentWorld, kit::FCDocument* document,
                  const std::function<void(const WalkedNode&)>& visit) {
    if (start == nullptr) return;
    Walk(document, visit).Run(start, parentWorld);
}
