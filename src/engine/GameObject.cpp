/*
 * Builds and edits the scene tree, in which a parent's child list or the World's root list owns
 * each object. Moving an object takes its unique_ptr out with ReleaseFromParent and hands it to
 * AdoptChild or AdoptRoot, so it has one owner at a time. Edits then tell the World that the
 * picture is dirty and, where active state may have changed, refresh the subtree, which must come
 * after the links and flags are final. Copying builds a whole detached tree first, lets its
 * components fix their references through a CloneMap, and only then attaches it.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/RectTransform.h"
#include "engine/World.h"

namespace engine {

// The transform is created here so that it holds slot 0 of the component list; CloneTree relies on
// that slot.
GameObject::GameObject(std::string n) : name(std::move(n)) {
    auto t = std::make_unique<RectTransform>();
    t->gameObject_ = this;
    t->cloner_ = &detail::CloneAs<RectTransform>;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

// The explicit order matters: members would otherwise be destroyed in reverse declaration order,
// components before children. Popping from the back also leaves the transform in slot 0 until
// last.
GameObject::~GameObject() {
    // Children first, then components, so nothing sees a half-gone parent.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> obj(new GameObject(std::move(name)));
    GameObject* raw = obj.get();
    if (parent)
        parent->AdoptChild(std::move(obj), parent->childCount());
    else
        World::Get().AdoptRoot(std::move(obj));
    World::Get().MarkDirty();
    return raw;
}

// One inactive or destroyed ancestor is enough to make the whole branch below it inactive.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_ || g->destroyed_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    World::Get().MarkDirty();
    World::Get().RefreshSubtree(this);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

// A linear search through the siblings; roots have no parent list, so the World is asked for their
// position.
int GameObject::GetSiblingIndex() const {
    if (!parent_) return World::Get().RootIndex(this);
    const auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) {
        World::Get().MoveRoot(this, index);
        return;
    }
    auto& sib = parent_->children_;
    int cur = GetSiblingIndex();
    // The index is the final position, counted after removal: with A, B, C, D, moving A to 2
    // leaves B, C, D and inserts to give B, C, A, D.
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (cur == index) return;
    auto self = std::move(sib[static_cast<size_t>(cur)]);
    sib.erase(sib.begin() + cur);
    sib.insert(sib.begin() + index, std::move(self));
    World::Get().MarkDirty();
}

void GameObject::SetAsLastSibling() {
    // Any index past the end works, as it is clamped to the last place.
    SetSiblingIndex(1 << 30);
}
void GameObject::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Only links the child in; callers mark the World dirty and refresh the subtree themselves.
void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
    child->parent_ = this;
    index = std::clamp(index, 0, childCount());
    children_.insert(children_.begin() + index, std::move(child));
}

// The caller receives ownership and must place the object somewhere, because dropping the result
// deletes it with its subtree.
std::unique_ptr<GameObject> GameObject::ReleaseFromParent() {
    if (!parent_) return World::Get().ReleaseRoot(this);
    auto& sib = parent_->children_;
    for (auto it = sib.begin(); it != sib.end(); ++it) {
        if (it->get() == this) {
            // The pointer is moved out before the erase, which would otherwise delete this object.
            auto self = std::move(*it);
            sib.erase(it);
            parent_ = nullptr;
            return self;
        }
    }
    return nullptr;
}

// An object counts as a child of itself, which lets SetParent also refuse to put an object under
// itself.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (g == ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // Must be read while the old parent is still linked, since releasing the object clears
    // parent_.
    Affine2D before = transform_->localToWorld();
    auto self = ReleaseFromParent();
    if (!self) return;
    if (newParent)
        newParent->AdoptChild(std::move(self), newParent->childCount());
    else
        World::Get().AdoptRoot(std::move(self));
    if (worldPositionStays) {
        // Keep the on-screen pivot position and scale; rotation is kept as the local angle.
        Affine2D parentM = newParent ? newParent->transform_->localToWorld() : Affine2D{};
        // The old world placement in the new parent's space: with an unrotated, unscaled parent at
        // (100, 50), a pivot at (130, 70) becomes (30, 20).
        Affine2D local = parentM.Inverse() * before;
        transform_->SetLocalPosition({local.tx, local.ty, 0});
        Vector3 s = transform_->localScale();
        float sx = std::sqrt(local.a * local.a + local.b * local.b);
        float sy = std::sqrt(local.c * local.c + local.d * local.d);
        // Scaling by a ratio of axis lengths keeps the sign of a mirrored scale. Leaving a parent
        // of scale 2 with local scale 1 gives 2 / 1, so the new scale is 2. A near-zero old length
        // gives 1, which avoids dividing by zero.
        auto ratio = [](float now, float was) { return std::fabs(was) > 1e-6f ? now / std::fabs(was) : 1.f; };
        Affine2D oldLocal = transform_->LocalMatrix();
        float osx = std::sqrt(oldLocal.a * oldLocal.a + oldLocal.b * oldLocal.b);
        float osy = std::sqrt(oldLocal.c * oldLocal.c + oldLocal.d * oldLocal.d);
        transform_->SetLocalScale({s.x * ratio(sx, osx), s.y * ratio(sy, osy), s.z});
    }
    World::Get().MarkDirty();
    World::Get().RefreshSubtree(this);
}

std::string GameObject::PathFromRoot() const {
    std::string path = name;
    for (const GameObject* p = parent(); p; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// Consumes one name per pass and takes the first living child that matches, without going back to
// try a later sibling of the same name. Empty parts are skipped, so "a//b" equals "a/b" and an
// empty path returns this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto& c : cur->children_) {
            if (!c->destroyed_ && c->name == part) {
                next = c.get();
                break;
            }
        }
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

// Tries the scene roots first; a leading slash restricts the search to them. "Canvas/Window"
// splits into first "Canvas" and rest "Window".
GameObject* GameObject::FindGlobal(std::string_view path) {
    bool absolute = !path.empty() && path.front() == '/';
    if (absolute) path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* r : World::Get().roots()) {
        if (r->name == first && r->activeInHierarchy()) {
            GameObject* g = rest.empty() ? r : r->Find(rest);
            if (g && g->activeInHierarchy()) return g;
        }
    }
    if (absolute) return nullptr;
    // A plain name may be anywhere in the tree.
    std::vector<GameObject*> stack;
    for (GameObject* r : World::Get().roots()) stack.push_back(r);
    // Reversed because the stack pops from the back; with children pushed in reverse too, the walk
    // is depth first in sibling order.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // Skipping an inactive object also prunes its whole subtree.
        if (!g->activeInHierarchy()) continue;
        if (rest.empty() && g->name == first) return g;
        if (!rest.empty() && g->name == first)
            if (GameObject* f = g->Find(rest); f && f->activeInHierarchy()) return f;
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, Component::Cloner cloner) {
    // The owner is set before RefreshBehaviour, so the behaviour already belongs to an object when
    // the World looks at it.
    c->gameObject_ = this;
    c->cloner_ = cloner;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    World::Get().MarkDirty();
    if (auto* b = dynamic_cast<Behaviour*>(raw)) World::Get().RefreshBehaviour(b);
    return raw;
}

// Copies the parent before its children, so `made` lists parents first and each child has a copy
// to attach to.
GameObject* GameObject::CloneTree(GameObject* parent, CloneMap& map, std::vector<GameObject*>& made) const {
    std::unique_ptr<GameObject> copy(new GameObject(name));
    GameObject* raw = copy.get();
    copy->activeSelf_ = activeSelf_;
    map.Add(this, raw);
    // Slot 0 is the transform, made by the constructor; copy its values.
    copy->components_[0] = std::make_unique<RectTransform>(*transform_);
    // Replacing slot 0 freed the constructor's transform, so transform_ has to be pointed at the
    // new one.
    copy->transform_ = static_cast<RectTransform*>(copy->components_[0].get());
    copy->transform_->gameObject_ = raw;
    copy->transform_->cloner_ = transform_->cloner_;
    map.Add(transform_, copy->transform_);
    for (size_t i = 1; i < components_.size(); ++i) {
        const Component* c = components_[i].get();
        // Components that are destroyed or have no cloner are left out of the copy.
        if (c->destroyed_ || !c->cloner_) continue;
        auto cc = c->cloner_(*c);
        if (!cc) continue;
        cc->gameObject_ = raw;
        cc->cloner_ = c->cloner_;
        map.Add(c, cc.get());
        copy->components_.push_back(std::move(cc));
    }
    if (parent) parent->AdoptChild(std::move(copy), parent->childCount());
    made.push_back(raw);
    for (auto& ch : children_)
        if (!ch->destroyed_) ch->CloneTree(raw, map, made);
    return raw;
}

GameObject* GameObject::Instantiate(const GameObject* original, GameObject* parent, bool worldPositionStays) {
    if (!original || original->destroyed_) return nullptr;
    CloneMap map;
    std::vector<GameObject*> made;
    // Build detached so no callback runs on a half-made tree.
    GameObject holder("");
    holder.activeSelf_ = false;
    GameObject* root = original->CloneTree(&holder, map, made);
    root->name = original->name + "(Clone)";
    // Runs after the whole tree is copied, so the map already holds every copied object and
    // component, including ones later in the tree.
    for (GameObject* g : made)
        for (auto& c : g->components_) c->OnCloned(map);
    // Must leave the holder before this function returns, or the holder's destructor would delete
    // the copy.
    auto owned = root->ReleaseFromParent();
    Affine2D before = original->transform_->localToWorld();
    if (parent)
        parent->AdoptChild(std::move(owned), parent->childCount());
    else
        World::Get().AdoptRoot(std::move(owned));
    // Only the position is carried over here; unlike SetParent, scale is left as copied.
    if (worldPositionStays) {
        Affine2D parentM = parent ? parent->transform_->localToWorld() : Affine2D{};
        Affine2D local = parentM.Inverse() * before;
        root->transform_->SetLocalPosition({local.tx, local.ty, 0});
    }
    World::Get().MarkDirty();
    World::Get().RefreshSubtree(root);
    return root;
}

// Only queues the object, so pointers to it are not invalidated by this call itself; null is
// ignored.
void GameObject::Destroy(Object* obj) {
    if (obj) World::Get().QueueDestroy(obj);
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    while (obj->parent_) obj = obj->parent_;
    obj->dontDestroyOnLoad_ = true;
}

// The flag is read from the root alone, so a child moved under another root follows that root's
// setting.
bool GameObject::survivesSceneLoad() const {
    const GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g->dontDestroyOnLoad_;
}

}  // namespace engine
