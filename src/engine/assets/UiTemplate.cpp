/*
 * Turns the JSON text of a UI panel into a checked tree of nodes, and that tree into game objects.
 * Load reads a file and passes it to Parse, which runs the Parser over the JSON, reading the
 * objects through Fields, and then checks the paths that nodes use to point at each other.
 * Instantiate hands the finished tree to a TemplateBuilder, which creates objects and components
 * and asks the library for another template wherever a node says "use". What depends on another
 * template's contents can therefore be checked only while building. Faults found in either phase
 * are thrown as TemplateError, naming the file and, where one is known, the node.
 */
#include "engine/assets/UiTemplate.h"

#include <fmt/format.h>

#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/assets/TemplateInstance.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DimHole.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

using nlohmann::json;
using namespace templates;

// The base class is initialised before the members, so the message is formatted while file and
// nodePath still hold their text; the moves come after. With a node path the text reads like:
// menu.json: node "Menu/Title": text: unknown key "colour".
TemplateError::TemplateError(std::string file, std::string nodePath, const std::string& message)
    : std::runtime_error(nodePath.empty() ? fmt::format("{}: {}", file, message)
                                          : fmt::format("{}: node \"{}\": {}", file, nodePath, message)),
      file_(std::move(file)),
      nodePath_(std::move(nodePath)) {}

namespace {

// Used twice: for nodes nested inside one file and for templates nested inside one another. The
// file's root has depth 0, so depth 48 still passes and 49 throws. The limit bounds the recursion
// in both phases.
constexpr int kMaxDepth = 48;

// Reads one JSON object of a node, refusing keys it does not know (a typo would otherwise vanish).
class Fields {
public:
    // Keeps references to the JSON, file and path, so all three must outlive this object. The
    // where text is owned, since callers pass literals that become temporary strings. A value that
    // is no object fails here, so the lookups below can rely on having one.
    Fields(const json& obj, const std::string& file, const std::string& path, std::string where)
        : obj_(obj), file_(file), path_(path), where_(std::move(where)) {
        if (!obj_.is_object()) Fail("must be an object");
    }
    // Puts the name of the block in front of the message, as in "rect: unknown key ...", so a
    // reader sees which part of the node is meant. An empty where stands for the node's own keys.
    [[noreturn]] void Fail(const std::string& message) const {
        throw TemplateError(file_, path_, where_.empty() ? message : where_ + ": " + message);
    }
    void Allow(std::initializer_list<const char*> keys) const {
        std::set<std::string_view> known(keys.begin(), keys.end());
        for (auto it = obj_.begin(); it != obj_.end(); ++it)
            if (!known.count(it.key())) Fail(fmt::format("unknown key \"{}\"", it.key()));
    }
    // Returns a pointer into the parsed JSON, or null when the key is absent. A key holding JSON
    // null counts as present, so the typed readers refuse it instead of treating it as left out.
    const json* Get(const char* key) const {
        auto it = obj_.find(key);
        return it == obj_.end() ? nullptr : &*it;
    }
    bool Has(const char* key) const { return Get(key) != nullptr; }

    // The Read overloads share one rule: an absent key leaves out as it was, so the default held
    // by the spec survives, while a present key of the wrong type throws. With an optional target,
    // an absent key stays empty and the builder can tell "not given" from a value.
    void Read(const char* key, bool& out) const {
        if (const json* v = Get(key)) {
            if (!v->is_boolean()) Fail(fmt::format("\"{}\" must be true or false", key));
            out = v->get<bool>();
        }
    }
    void Read(const char* key, float& out) const {
        if (const json* v = Get(key)) out = Number(*v, key);
    }
    void Read(const char* key, std::optional<float>& out) const {
        if (const json* v = Get(key)) out = Number(*v, key);
    }
    void Read(const char* key, int& out) const {
        if (const json* v = Get(key)) {
            // The JSON library keeps 3.0 as a floating-point number, so it is refused here even
            // though its value is whole; 3 is accepted.
            if (!v->is_number_integer()) Fail(fmt::format("\"{}\" must be a whole number", key));
            out = v->get<int>();
        }
    }
    void Read(const char* key, std::string& out) const {
        if (const json* v = Get(key)) {
            if (!v->is_string()) Fail(fmt::format("\"{}\" must be a text", key));
            out = v->get<std::string>();
        }
    }
    void Read(const char* key, std::optional<Vector2>& out) const {
        if (const json* v = Get(key)) out = Vec2(*v, key);
    }
    void Read(const char* key, Vector2& out) const {
        if (const json* v = Get(key)) out = Vec2(*v, key);
    }
    void Read(const char* key, std::optional<Color>& out) const {
        const json* v = Get(key);
        if (!v) return;
        if (!v->is_string()) Fail(fmt::format("\"{}\" must be a colour text such as \"#FFCC00\"", key));
        auto c = render::ParseColor(v->get<std::string>());
        if (!c) Fail(fmt::format("\"{}\": \"{}\" is not a colour", key, v->get<std::string>()));
        out = Color::FromBytes(c->r, c->g, c->b, c->a);
    }
    template <size_t N>
    void Read(const char* key, std::array<float, N>& out) const {
        if (const json* v = Get(key)) out = Numbers<N>(*v, key);
    }
    template <size_t N>
    void Read(const char* key, std::optional<std::array<float, N>>& out) const {
        if (const json* v = Get(key)) out = Numbers<N>(*v, key);
    }
    // One of the given names (case-sensitive); its index.
    void ReadChoice(const char* key, std::initializer_list<const char*> names, int& out) const {
        // An absent key keeps the default in out. The result is the position in names, so for the
        // list simple, sliced, filled the text "filled" gives 2. The builder casts several of
        // these positions straight to enums, so reordering a list changes what existing templates
        // mean.
        const json* v = Get(key);
        if (!v) return;
        int i = 0;
        if (v->is_string()) {
            for (const char* n : names) {
                if (v->get<std::string>() == n) {
                    out = i;
                    return;
                }
                ++i;
            }
        }
        // Reached for an unknown name and also for a value that is no text, so both get the list
        // of accepted names.
        std::string list;
        for (const char* n : names) list += std::string(list.empty() ? "" : ", ") + n;
        Fail(fmt::format("\"{}\" must be one of {}", key, list));
    }

    // Whole and fractional JSON numbers are both accepted. The bound is tested on the double
    // before narrowing, so the cast cannot overflow; up to 1e7 a float also still holds whole
    // numbers exactly.
    float Number(const json& v, const char* key) const {
        if (!v.is_number()) Fail(fmt::format("\"{}\" must be a number", key));
        double d = v.get<double>();
        if (!std::isfinite(d) || std::abs(d) > 1e7) Fail(fmt::format("\"{}\" is out of range", key));
        return static_cast<float>(d);
    }
    template <size_t N>
    std::array<float, N> Numbers(const json& v, const char* key) const {
        // The length must match exactly: three numbers for a four-number field are an error, not
        // padded with zeros.
        if (!v.is_array() || v.size() != N) Fail(fmt::format("\"{}\" must be a list of {} numbers", key, N));
        std::array<float, N> out{};
        for (size_t i = 0; i < N; ++i) out[i] = Number(v[i], key);
        return out;
    }
    Vector2 Vec2(const json& v, const char* key) const {
        auto a = Numbers<2>(v, key);
        return {a[0], a[1]};
    }

private:
    const json& obj_;
    const std::string& file_;
    const std::string& path_;
    std::string where_;
};

// Row by row from the top, three per row, so "middleCenter" is 4. The builder casts the position
// to TextAnchor, so this order has to match the values of that enum.
constexpr std::initializer_list<const char*> kAnchors = {"upperLeft",  "upperCenter",  "upperRight",
                                                         "middleLeft", "middleCenter", "middleRight",
                                                         "lowerLeft",  "lowerCenter",  "lowerRight"};

// Reads one file: the slot path it remembers is never reset, so each file needs a Parser of its
// own. ParseNode fills the tree first, and CheckReferences then runs over the finished result.
class Parser {
public:
    explicit Parser(const std::string& file) : file_(file) {}

    // Fills node and, by recursion, everything below it. The name comes first because it completes
    // the path that later messages use; until then errors can name only the parent. Node paths
    // start with the root's name, as in "Menu/List/Title", while the paths written in templates
    // are relative and leave it out.
    void ParseNode(const json& j, Node& node, const std::string& parentPath, int depth) {
        if (depth > kMaxDepth) throw TemplateError(file_, parentPath, "nodes nested too deeply");
        if (!j.is_object()) throw TemplateError(file_, parentPath, "a node must be an object");
        Fields f(j, file_, parentPath, "");
        f.Read("name", node.name);
        if (node.name.empty()) throw TemplateError(file_, parentPath, "a node needs a \"name\"");
        // A slash separates the steps of a path, so a name containing one could never be found by
        // FindPath.
        if (node.name.find('/') != std::string::npos)
            throw TemplateError(file_, parentPath, fmt::format("name \"{}\" contains '/'", node.name));
        node.path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
        // A second reader over the same object, now reporting the node's own path instead of its
        // parent's.
        Fields n(j, file_, node.path, "");
        n.Read("use", node.use);
        // A use node takes its components from the other template, so it accepts placement, texts
        // and children but no "image" or "layout". In return "into" and "texts" are refused on
        // ordinary nodes, where the builder would never look at them.
        if (!node.use.empty())
            n.Allow({"name", "use", "active", "rect", "slot", "into", "texts", "children"});
        else
            n.Allow({"name", "active", "rect", "slot", "image", "dimHole", "text", "button", "canvasGroup", "scrollRect",
                     "mask", "layout", "fit", "layoutElement", "input", "animator", "children"});
        n.Read("active", node.active);
        n.Read("slot", node.slot);
        // The builder keeps one slot object for each template being built, so a second mark in the
        // same file would replace the first. The path is remembered to name the earlier node in
        // the message.
        if (node.slot) {
            if (!slotPath_.empty())
                throw TemplateError(file_, node.path,
                                    fmt::format("a template has one slot, and \"{}\" is already it", slotPath_));
            slotPath_ = node.path;
        }
        n.Read("into", node.into);
        if (!node.into.empty() && !n.Has("children"))
            throw TemplateError(file_, node.path, "\"into\" says where the children go, but there are none");
        if (const json* v = n.Get("texts")) {
            if (!v->is_object()) throw TemplateError(file_, node.path, "\"texts\" must map node paths to texts");
            for (auto it = v->begin(); it != v->end(); ++it) {
                if (!it->is_string())
                    throw TemplateError(file_, node.path, fmt::format("texts: \"{}\" must be a text", it.key()));
                // Just the path and the text are stored. Whether the path leads to a text is known
                // only once the other template has been built, so BuildUse checks that.
                node.texts.emplace_back(it.key(), it->get<std::string>());
            }
        }
        if (const json* r = n.Get("rect")) ParseRect(*r, node);
        if (const json* v = n.Get("image")) ParseImage(*v, node);
        if (const json* v = n.Get("dimHole")) {
            Fields d(*v, file_, node.path, "dimHole");
            d.Allow({"color"});
            d.Read("color", node.dimHole.emplace().color);
        }
        if (const json* v = n.Get("text")) ParseText(*v, node);
        if (const json* v = n.Get("button")) ParseButton(*v, node);
        if (const json* v = n.Get("canvasGroup")) ParseCanvasGroup(*v, node);
        if (const json* v = n.Get("scrollRect")) ParseScroll(*v, node);
        n.Read("mask", node.mask);
        if (const json* v = n.Get("layout")) ParseLayout(*v, node);
        if (const json* v = n.Get("fit")) ParseFit(*v, node);
        if (const json* v = n.Get("layoutElement")) ParseLayoutElement(*v, node);
        if (const json* v = n.Get("input")) ParseInput(*v, node);
        if (const json* v = n.Get("animator")) ParseAnimator(*v, node);
        // Counted after all blocks are read, so the order of the keys in the file does not matter.
        // An image together with a text gives 2 and throws; a node with none of the three is fine.
        if (int(node.image.has_value()) + int(node.text.has_value()) + int(node.dimHole.has_value()) > 1)
            throw TemplateError(file_, node.path, "one node holds one graphic: an image, a text or a dimHole");
        if (const json* c = n.Get("children")) {
            if (!c->is_array()) throw TemplateError(file_, node.path, "\"children\" must be a list of nodes");
            std::set<std::string> names;
            for (const json& child : *c) {
                // The child is built in place. Deeper calls grow only the child's own list, so the
                // reference handed down stays valid; the next emplace_back may move earlier
                // siblings, and no reference to them is held by then.
                node.children.emplace_back();
                ParseNode(child, node.children.back(), node.path, depth + 1);
                // Paths find children by name, so siblings must differ.
                if (!names.insert(node.children.back().name).second)
                    throw TemplateError(file_, node.children.back().path, "two children share this name");
            }
        }
    }

    // References inside one node's subtree are checked once the whole tree is known.
    void CheckReferences(const Node& node) const {
        // An empty reference means the key was not given, which is an error only for required
        // ones. A reference that is given must lead to a node below this one, whether required or
        // not.
        auto need = [&](const std::string& ref, const char* what, bool required) {
            if (ref.empty()) {
                if (required) throw TemplateError(file_, node.path, fmt::format("{} needs a path", what));
                return;
            }
            if (!FindPath(node, ref))
                throw TemplateError(file_, node.path,
                                    fmt::format("{} \"{}\" is not a node below this one", what, ref));
        };
        if (node.scroll) {
            need(node.scroll->content, "scrollRect.content", true);
            need(node.scroll->viewport, "scrollRect.viewport", false);
        }
        if (node.input) {
            need(node.input->text, "input.text", true);
            need(node.input->placeholder, "input.placeholder", false);
            // The target must carry its own "text" block in this file. A use node cannot have that
            // key, so naming one here is an error even if the template it uses shows a text.
            if (const Node* t = FindPath(node, node.input->text); t && !t->text)
                throw TemplateError(file_, node.path, "input.text must name a node with a text");
        }
        if (node.button) need(node.button->target, "button.target", false);
        for (const Node& c : node.children) CheckReferences(c);
    }

    // Walks down one name at a time: for "List/Title" it looks for "List" among the children, then
    // for "Title" among the children of that. An empty path gives the starting node itself, and a
    // step that matches no child gives null. It sees the nodes of this file and does not look
    // inside the templates they use.
    static const Node* FindPath(const Node& from, std::string_view path) {
        const Node* at = &from;
        while (!path.empty()) {
            size_t slash = path.find('/');
            std::string_view part = path.substr(0, slash);
            const Node* next = nullptr;
            for (const Node& c : at->children)
                if (c.name == part) next = &c;
            if (!next) return nullptr;
            at = next;
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        }
        return at;
    }

private:
    std::string slotPath_;  // the node marked as the slot so far

    void ParseRect(const json& j, Node& node) {
        Fields f(j, file_, node.path, "rect");
        f.Allow({"anchorMin", "anchorMax", "anchor", "pivot", "pos", "size", "stretch", "scale", "rotation"});
        RectSpec& r = node.rect;
        // "anchor" is shorthand that fills both corners, so giving it along with either of them
        // would leave unclear which one wins. These conflicts are refused before anything is read.
        if (f.Has("anchor") && (f.Has("anchorMin") || f.Has("anchorMax")))
            f.Fail("give \"anchor\" or \"anchorMin\"/\"anchorMax\", not both");
        // The builder skips anchors and size when a stretch is set, so they would have no effect.
        // "pos", "pivot", "scale" and "rotation" may still be combined with it.
        if (f.Has("stretch") &&
            (f.Has("anchor") || f.Has("anchorMin") || f.Has("anchorMax") || f.Has("size")))
            f.Fail("\"stretch\" sets the anchors and size itself");
        f.Read("anchor", r.anchorMin);
        // An "anchor" of [0.5, 1] puts both corners at (0.5, 1). Given alone, "anchorMin" leaves
        // anchorMax empty, and the builder then keeps that corner as the object has it.
        if (r.anchorMin) r.anchorMax = r.anchorMin;
        f.Read("anchorMin", r.anchorMin);
        f.Read("anchorMax", r.anchorMax);
        f.Read("pivot", r.pivot);
        f.Read("pos", r.pos);
        f.Read("size", r.size);
        if (const json* s = f.Get("stretch")) {
            // The value true means four zero margins, and false is the same as leaving the key
            // out. Anything else must be a list of four numbers, passed to StretchToParent in the
            // order written.
            if (s->is_boolean()) {
                if (s->get<bool>()) r.stretch = std::array<float, 4>{};
            } else {
                r.stretch = f.Numbers<4>(*s, "stretch");
            }
        }
        if (const json* s = f.Get("scale")) {
            // One number scales x and y alike, so 0.5 becomes (0.5, 0.5, 1); a pair scales them
            // separately. Depth stays at 1 in both forms.
            if (s->is_number()) {
                float v = f.Number(*s, "scale");
                r.scale = Vector3{v, v, 1};
            } else {
                Vector2 v = f.Vec2(*s, "scale");
                r.scale = Vector3{v.x, v.y, 1};
            }
        }
        if (const json* s = f.Get("rotation")) {
            // A single number turns the node within the plane of the screen, about z. Three
            // numbers give x, y and z.
            if (s->is_number()) {
                r.rotation = Vector3{0, 0, f.Number(*s, "rotation")};
            } else {
                auto a = f.Numbers<3>(*s, "rotation");
                r.rotation = Vector3{a[0], a[1], a[2]};
            }
        }
    }

    void ParseImage(const json& j, Node& node) {
        Fields f(j, file_, node.path, "image");
        f.Allow({"sprite", "color", "type", "fillMethod", "fillOrigin", "fillAmount", "clockwise",
                 "preserveAspect", "nativeSize", "raycastTarget", "border"});
        ImageSpec& s = node.image.emplace();
        f.Read("sprite", s.sprite);
        f.Read("color", s.color);
        f.ReadChoice("type", {"simple", "sliced", "filled"}, s.type);
        f.ReadChoice("fillMethod", {"horizontal", "vertical", "radial360"}, s.fillMethod);
        f.ReadChoice("fillOrigin", {"left", "right", "bottom", "top"}, s.fillOrigin);
        f.Read("fillAmount", s.fillAmount);
        if (s.fillAmount < 0 || s.fillAmount > 1) f.Fail("\"fillAmount\" must be between 0 and 1");
        f.Read("clockwise", s.clockwise);
        f.Read("preserveAspect", s.preserveAspect);
        f.Read("nativeSize", s.nativeSize);
        f.Read("raycastTarget", s.raycastTarget);
        f.Read("border", s.border);
    }

    void ParseText(const json& j, Node& node) {
        Fields f(j, file_, node.path, "text");
        f.Allow({"content", "size", "minSize", "color", "align", "bold", "rich", "wrap", "truncate", "lineSpacing",
                 "raycastTarget", "outline"});
        TextSpec& s = node.text.emplace();
        f.Read("content", s.content);
        f.Read("size", s.size);
        if (s.size && (*s.size <= 0 || *s.size > 1000)) f.Fail("\"size\" must be between 0 and 1000");
        f.Read("minSize", s.minSize);
        // The minimum may equal the size but not exceed it: 24 with a minimum of 30 fails. When no
        // size is given the upper bound is 1000, because the size the text will get is not known
        // here.
        if (s.minSize && (*s.minSize <= 0 || *s.minSize > s.size.value_or(1000)))
            f.Fail("\"minSize\" must be between 0 and the text's size");
        f.Read("color", s.color);
        f.ReadChoice("align", kAnchors, s.align);
        f.Read("bold", s.bold);
        f.Read("rich", s.rich);
        f.Read("wrap", s.wrap);
        f.Read("truncate", s.truncate);
        f.Read("lineSpacing", s.lineSpacing);
        f.Read("raycastTarget", s.raycastTarget);
        if (const json* o = f.Get("outline")) {
            Fields of(*o, file_, node.path, "text.outline");
            of.Allow({"color", "distance"});
            // The colour doubles as the mark that an outline is wanted, since the builder tests
            // it. The defaults are set before reading, so an empty "outline" object still gives a
            // half-transparent black one at distance 2.
            s.outlineColor = Color{0, 0, 0, 0.5f};
            s.outlineDistance = 2.0f;
            of.Read("color", s.outlineColor);
            of.Read("distance", s.outlineDistance);
        }
    }

    void ParseButton(const json& j, Node& node) {
        ButtonSpec& s = node.button.emplace();
        // The short form "button": true asks for a button with the defaults. The value false is
        // not an off switch: it goes on to Fields, which throws because it is no object.
        // "canvasGroup" works the same way.
        if (j.is_boolean() && j.get<bool>()) return;
        Fields f(j, file_, node.path, "button");
        f.Allow({"interactable", "target"});
        f.Read("interactable", s.interactable);
        f.Read("target", s.target);
    }

    void ParseCanvasGroup(const json& j, Node& node) {
        CanvasGroupSpec& s = node.canvasGroup.emplace();
        if (j.is_boolean() && j.get<bool>()) return;
        Fields f(j, file_, node.path, "canvasGroup");
        f.Allow({"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"});
        f.Read("alpha", s.alpha);
        f.Read("interactable", s.interactable);
        f.Read("blocksRaycasts", s.blocksRaycasts);
        f.Read("ignoreParentGroups", s.ignoreParentGroups);
    }

    void ParseScroll(const json& j, Node& node) {
        Fields f(j, file_, node.path, "scrollRect");
        f.Allow({"content", "viewport", "horizontal", "vertical", "inertia"});
        ScrollSpec& s = node.scroll.emplace();
        f.Read("content", s.content);
        f.Read("viewport", s.viewport);
        f.Read("horizontal", s.horizontal);
        f.Read("vertical", s.vertical);
        f.Read("inertia", s.inertia);
    }

    void ParseLayout(const json& j, Node& node) {
        Fields f(j, file_, node.path, "layout");
        f.Allow({"type", "spacing", "padding", "childAlignment", "controlWidth", "controlHeight",
                 "expandWidth", "expandHeight", "cellSize", "constraint", "count"});
        LayoutSpec& s = node.layout.emplace();
        // ReadChoice accepts a missing key silently, so the required one is checked by hand. It
        // must also be read before "spacing", whose shape depends on it.
        if (!f.Has("type")) f.Fail("needs a \"type\": vertical, horizontal or grid");
        f.ReadChoice("type", {"vertical", "horizontal", "grid"}, s.kind);
        if (const json* sp = f.Get("spacing")) {
            // A grid spaces columns and rows separately and needs a pair such as [4, 6]; a
            // vertical or horizontal layout takes one number such as 4. The wrong form for the
            // type throws.
            if (s.kind == 2)
                s.gridSpacing = f.Vec2(*sp, "spacing");
            else
                s.spacing = f.Number(*sp, "spacing");
        }
        f.Read("padding", s.padding);
        f.ReadChoice("childAlignment", kAnchors, s.childAlignment);
        f.Read("controlWidth", s.controlWidth);
        f.Read("controlHeight", s.controlHeight);
        f.Read("expandWidth", s.expandWidth);
        f.Read("expandHeight", s.expandHeight);
        f.Read("cellSize", s.cellSize);
        f.ReadChoice("constraint", {"flexible", "columns", "rows"}, s.constraint);
        f.Read("count", s.constraintCount);
        if (s.constraintCount < 1) f.Fail("\"count\" must be at least 1");
    }

    void ParseFit(const json& j, Node& node) {
        Fields f(j, file_, node.path, "fit");
        f.Allow({"horizontal", "vertical"});
        FitSpec& s = node.fit.emplace();
        // Both start at 0, so an axis that is not mentioned stays unconstrained.
        int h = 0, v = 0;
        f.ReadChoice("horizontal", {"unconstrained", "preferred"}, h);
        f.ReadChoice("vertical", {"unconstrained", "preferred"}, v);
        s.horizontal = h == 1;
        s.vertical = v == 1;
    }

    void ParseLayoutElement(const json& j, Node& node) {
        Fields f(j, file_, node.path, "layoutElement");
        f.Allow({"ignore", "width", "height"});
        LayoutElementSpec& s = node.layoutElement.emplace();
        f.Read("ignore", s.ignore);
        f.Read("width", s.width);
        f.Read("height", s.height);
    }

    void ParseInput(const json& j, Node& node) {
        Fields f(j, file_, node.path, "input");
        f.Allow({"text", "placeholder", "limit"});
        InputSpec& s = node.input.emplace();
        f.Read("text", s.text);
        f.Read("placeholder", s.placeholder);
        f.Read("limit", s.limit);
        if (s.limit < 0) f.Fail("\"limit\" cannot be negative");
    }

    void ParseAnimator(const json& j, Node& node) {
        Fields f(j, file_, node.path, "animator");
        f.Allow({"clip", "loop", "skin", "timeScale"});
        ClipSpec& s = node.animator.emplace();
        f.Read("clip", s.clip);
        f.Read("loop", s.loop);
        f.Read("skin", s.skin);
        f.Read("timeScale", s.timeScale);
    }

    const std::string& file_;
};

}  // namespace

// ---- building ----

class TemplateBuilder {
public:
    // Built afresh for each UiTemplate::Instantiate, so both stacks start empty. The library is
    // held by reference and must outlive the builder.
    TemplateBuilder(const TemplateLibrary& library) : library_(library) {}

    // slot: receives where the children of a use node go (the node marked as the slot, else the root).
    GameObject* Build(const UiTemplate& t, GameObject* parent, const std::string* nameOverride,
                      GameObject** slot = nullptr) {
        // Compares against the templates still being built, not those already finished, so using
        // one template twice side by side is allowed. If A uses B and B uses A, the second visit
        // to A finds A and B open and throws "uses itself (through A → B)". Without this the
        // recursion would go on until the depth limit stopped it with a vaguer message.
        for (const std::string& open : stack_)
            if (open == t.name())
                throw TemplateError(t.file(), t.root().path, "uses itself (through " + Chain() + ")");
        if (stack_.size() > static_cast<size_t>(kMaxDepth))
            throw TemplateError(t.file(), "", "templates nested too deeply");
        // The two stacks grow and shrink together, so the back of slots_ belongs to the template
        // named at the back of stack_. Both exits below pop both of them.
        stack_.push_back(t.name());
        slots_.push_back(nullptr);
        // A used template takes the name of the use node, so that paths in the outer template can
        // find it. The outermost instance has no override and gets "(Clone)" added to its own
        // name.
        GameObject* root =
            GameObject::Create(nameOverride ? *nameOverride : t.root().name + "(Clone)", parent);
        // Built inactive, so no component wakes before the whole tree and its references exist.
        root->SetActive(false);
        auto* info = root->AddComponent<TemplateInstance>();
        info->templateName = t.name();
        info->file = t.file();
        try {
            BuildNode(t, t.root(), root);
        } catch (...) {
            // Half-built trees never reach the scene.
            stack_.pop_back();
            slots_.pop_back();
            // A nested failure unwinds level by level: each Build destroys the root it created and
            // rethrows, up to the caller of Instantiate.
            GameObject::Destroy(root);
            throw;
        }
        // Must be read before the pop below, which drops the entry. With no node marked as the
        // slot, children go directly under the root.
        if (slot) *slot = slots_.back() ? slots_.back() : root;
        stack_.pop_back();
        slots_.pop_back();
        return root;
    }

private:
    std::string Chain() const {
        std::string s;
        for (const std::string& n : stack_) s += (s.empty() ? "" : " → ") + n;
        return s;
    }

    static Image::Type ImageType(int v) { return static_cast<Image::Type>(v); }

    // Sets only what the template gives; the rest stays as it was. It runs twice on the root of a
    // used template, first with that template's own rect and then with the use node's, so the
    // second call adjusts the first.
    void ApplyRect(const RectSpec& r, RectTransform* rt) {
        if (r.pivot) rt->SetPivot(*r.pivot);
        if (r.stretch) {
            const auto& s = *r.stretch;
            rt->StretchToParent(s[0], s[1], s[2], s[3]);
        } else {
            // If just one corner is given, the other is passed back with its current value.
            if (r.anchorMin || r.anchorMax)
                rt->SetAnchors(r.anchorMin.value_or(rt->anchorMin()), r.anchorMax.value_or(rt->anchorMax()));
            if (r.size) rt->SetSizeDelta(*r.size);
        }
        // Added to the current position, not set in its place. An instance whose template left it
        // at (10, 0), used with a "pos" of [5, -2] and no other rect key, ends at (15, -2).
        if (r.pos) rt->SetAnchoredPosition(rt->anchoredPosition() + *r.pos);
        if (r.scale) rt->SetLocalScale(*r.scale);
        if (r.rotation) rt->SetLocalEulerAngles(*r.rotation);
    }

    // Works in a fixed order: rect and components of this object, then the children, then the
    // widgets that hold pointers to objects below. It ignores "use" and "active", which the
    // callers handle.
    void BuildNode(const UiTemplate& t, const Node& node, GameObject* go) {
        ApplyRect(node.rect, go->transform());
        if (node.canvasGroup) {
            auto* g = go->AddComponent<CanvasGroup>();
            g->SetAlpha(node.canvasGroup->alpha);
            g->interactable = node.canvasGroup->interactable;
            g->blocksRaycasts = node.canvasGroup->blocksRaycasts;
            g->ignoreParentGroups = node.canvasGroup->ignoreParentGroups;
        }
        if (node.image) {
            const ImageSpec& s = *node.image;
            auto* img = go->AddComponent<Image>();
            img->SetSprite(s.sprite);
            if (s.color) img->SetColor(*s.color);
            // The three casts rely on the name lists in ParseImage standing in the same order as
            // the enum values; adding a name means checking both.
            img->SetType(ImageType(s.type));
            img->SetFillMethod(static_cast<Image::FillMethod>(s.fillMethod));
            img->SetFillOrigin(static_cast<Image::FillOrigin>(s.fillOrigin));
            img->SetFillAmount(s.fillAmount);
            img->SetFillClockwise(s.clockwise);
            img->SetPreserveAspect(s.preserveAspect);
            img->raycastTarget = s.raycastTarget;
            if (s.border) img->SetBorder({(*s.border)[0], (*s.border)[1], (*s.border)[2], (*s.border)[3]});
            // Comes after the sprite is set and after ApplyRect, so whatever size it sets lands on
            // top of the one from "rect".
            if (s.nativeSize) img->SetNativeSize();
        }
        if (node.dimHole) {
            auto* dim = go->AddComponent<DimHole>();
            dim->SetColor(node.dimHole->color.value_or(Color{0, 0, 0, 0.7f}));
        }
        if (node.text) {
            const TextSpec& s = *node.text;
            auto* txt = go->AddComponent<Text>();
            txt->SetText(s.content);
            if (s.size) txt->SetFontSize(*s.size);
            if (s.minSize) txt->SetMinFontSize(*s.minSize);
            if (s.color) txt->SetColor(*s.color);
            txt->SetAlignment(static_cast<TextAnchor>(s.align));
            txt->SetBold(s.bold);
            txt->SetRichText(s.rich);
            txt->SetHorizontalOverflow(s.wrap);
            txt->SetVerticalOverflow(s.truncate);
            if (s.lineSpacing) txt->SetLineSpacing(*s.lineSpacing);
            txt->raycastTarget = s.raycastTarget;
            if (s.outlineColor) {
                auto* o = go->AddComponent<Outline>();
                o->effectColor = *s.outlineColor;
                o->effectDistance = s.outlineDistance.value_or(2.0f);
            }
        }
        if (node.mask) go->AddComponent<RectMask>();
        if (node.layout) {
            const LayoutSpec& s = *node.layout;
            LayoutGroup* group = nullptr;
            // Kind is the position in the list vertical, horizontal, grid. Each branch copies the
            // fields that fit its component, so "cellSize" on a vertical layout has no effect.
            // Padding and alignment are shared and set once through the base pointer.
            if (s.kind == 2) {
                auto* grid = go->AddComponent<GridLayoutGroup>();
                grid->cellSize = s.cellSize;
                grid->spacing = s.gridSpacing;
                grid->constraint = static_cast<GridLayoutGroup::Constraint>(s.constraint);
                grid->constraintCount = s.constraintCount;
                group = grid;
            } else {
                HorizontalOrVerticalLayoutGroup* line = nullptr;
                if (s.kind == 0)
                    line = go->AddComponent<VerticalLayoutGroup>();
                else
                    line = go->AddComponent<HorizontalLayoutGroup>();
                line->spacing = s.spacing;
                line->childControlWidth = s.controlWidth;
                line->childControlHeight = s.controlHeight;
                line->childForceExpandWidth = s.expandWidth;
                line->childForceExpandHeight = s.expandHeight;
                group = line;
            }
            group->padding = {s.padding[0], s.padding[1], s.padding[2], s.padding[3]};
            group->childAlignment = static_cast<TextAnchor>(s.childAlignment);
        }
        if (node.fit) {
            auto* fit = go->AddComponent<ContentSizeFitter>();
            using Mode = ContentSizeFitter::FitMode;
            fit->horizontalFit = node.fit->horizontal ? Mode::PreferredSize : Mode::Unconstrained;
            fit->verticalFit = node.fit->vertical ? Mode::PreferredSize : Mode::Unconstrained;
        }
        if (node.layoutElement) {
            auto* le = go->AddComponent<LayoutElement>();
            le->ignoreLayout = node.layoutElement->ignore;
            le->preferredWidth = node.layoutElement->width;
            le->preferredHeight = node.layoutElement->height;
        }
        if (node.animator) {
            auto* a = go->AddComponent<ClipAnimator>();
            a->startClip = node.animator->clip;
            a->startLoop = node.animator->loop;
            if (!node.animator->skin.empty()) a->SetSkin(node.animator->skin);
            a->timeScale = node.animator->timeScale;
        }
        // The back entry belongs to the template whose file contains this node, because nested
        // templates have popped theirs by the time control returns here.
        if (node.slot) slots_.back() = go;
        BuildChildren(t, node.children, go);
        // Widgets that point into the subtree, now that it exists.
        auto find = [&](const std::string& path) -> GameObject* {
            return path.empty() ? nullptr : go->Find(path);
        };
        if (node.button) {
            auto* b = go->AddComponent<Button>();
            b->SetInteractable(node.button->interactable);
            // With no target given, targetGraphic is left as the button component has it. A target
            // that has no graphic sets it to null.
            if (GameObject* target = find(node.button->target))
                b->targetGraphic = target->GetComponent<Graphic>();
        }
        if (node.scroll) {
            auto* s = go->AddComponent<ScrollRect>();
            s->content = find(node.scroll->content)->transform();
            if (GameObject* v = find(node.scroll->viewport)) s->viewport = v->transform();
            s->horizontal = node.scroll->horizontal;
            s->vertical = node.scroll->vertical;
            s->inertia = node.scroll->inertia;
        }
        if (node.input) {
            auto* in = go->AddComponent<InputField>();
            in->textComponent = find(node.input->text)->GetComponent<Text>();
            if (GameObject* p = find(node.input->placeholder)) in->placeholder = p->GetComponent<Graphic>();
            in->characterLimit = node.input->limit;
        }
    }

    void BuildChildren(const UiTemplate& t, const std::vector<Node>& children, GameObject* parent) {
        for (const Node& child : children) {
            if (child.use.empty()) {
                GameObject* c = GameObject::Create(child.name, parent);
                // The object's own flag can be set right away: the template's root is still
                // inactive, so nothing below it wakes yet.
                c->SetActive(child.active);
                BuildNode(t, child, c);
            } else {
                BuildUse(t, child, parent);
            }
        }
    }

    // Builds another template in place of this node, then applies what the node overrides in this
    // order: rect, active state, texts, children. The template's own root "active" is not
    // consulted; the use node's value decides.
    void BuildUse(const UiTemplate& t, const Node& node, GameObject* parent) {
        // Find gives null both for a name that does not exist and for a template that could not be
        // read, so the message below covers either case.
        const UiTemplate* used = library_.Find(node.use);
        if (!used)
            throw TemplateError(t.file(), node.path, fmt::format("uses the unknown template \"{}\"", node.use));
        GameObject* slot = nullptr;
        GameObject* inst = Build(*used, parent, &node.name, &slot);
        ApplyRect(node.rect, inst->transform());
        inst->SetActive(node.active);
        // If the use node is itself the slot of the outer template, the outer children go under
        // the instance's root, not into the inner template's slot.
        if (node.slot) slots_.back() = inst;
        // Paths start at the instance's root, and an empty one means the root itself. This runs
        // before the node's own children are added, so it can reach only what the used template
        // brought along.
        for (const auto& [path, content] : node.texts) {
            GameObject* at = path.empty() ? inst : inst->Find(path);
            Text* text = at ? at->GetComponent<Text>() : nullptr;
            if (!text)
                throw TemplateError(t.file(), node.path,
                                    fmt::format("texts: \"{}\" is not a text of template \"{}\"", path, node.use));
            text->SetText(content);
        }
        if (node.children.empty()) return;
        // An explicit "into" path replaces the slot chosen by the template, so children can be
        // placed under any node of it that the path finds.
        if (!node.into.empty()) {
            slot = inst->Find(node.into);
            if (!slot)
                throw TemplateError(t.file(), node.path,
                                    fmt::format("into: \"{}\" is not a node of template \"{}\"", node.into, node.use));
        }
        // The parser has already kept the new children apart from each other; here they are
        // compared with what the template put in the slot. A repeated name would make lookups by
        // path ambiguous.
        for (const Node& child : node.children)
            if (slot->Find(child.name))
                throw TemplateError(t.file(), child.path,
                                    fmt::format("template \"{}\" already has a node of this name where it goes",
                                                node.use));
        // Passes the outer template, not the used one, since these children are written in the
        // outer file. Errors then name that file, and a slot mark on one of them counts for the
        // outer template.
        BuildChildren(t, node.children, slot);
    }

    const TemplateLibrary& library_;
    // Names of the templates being built, outermost first; used to detect cycles and to word the
    // message about them.
    std::vector<std::string> stack_;
    std::vector<GameObject*> slots_;  // per template being built: its slot once built
};

// ---- UiTemplate ----

std::shared_ptr<const UiTemplate> UiTemplate::Parse(std::string_view text, const std::string& file,
                                                    const std::string& name) {
    json j;
    try {
        // The more specific exception is caught first because it carries the byte position; the
        // general handler would otherwise take it and lose that.
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        throw TemplateError(file, "", fmt::format("not valid JSON at byte {}: {}", e.byte, e.what()));
    } catch (const json::exception& e) {
        // Valid syntax the reader cannot hold, such as a number beyond a double's range.
        throw TemplateError(file, "", std::string("not valid JSON: ") + e.what());
    }
    auto t = std::shared_ptr<UiTemplate>(new UiTemplate());
    t->name_ = name;
    t->file_ = file;
    Parser parser(file);
    parser.ParseNode(j, t->root_, "", 0);
    // Building starts by creating the root object and running BuildNode on it, which does not look
    // at "use", so such a root would come out without the template it names.
    if (!t->root_.use.empty()) throw TemplateError(file, t->root_.path, "the root cannot be a \"use\" node");
    if (t->root_.name != name)
        throw TemplateError(file, t->root_.path,
                            fmt::format("the root must be named after the file (\"{}\")", name));
    // Runs last because a reference may point to a node that comes later in the file. Returning
    // the pointer as const then fixes the tree for everyone who shares it.
    parser.CheckReferences(t->root_);
    return t;
}

std::shared_ptr<const UiTemplate> UiTemplate::Load(const std::filesystem::path& file) {
    // Binary mode keeps line ends as they are in the file, so the byte position in a JSON error
    // matches it on every platform. An empty file passes the open check and fails in Parse as
    // invalid JSON.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw TemplateError(file.string(), "", "cannot be read");
    std::ostringstream buf;
    buf << in.rdbuf();
    return Parse(buf.str(), file.string(), file.stem().string());
}

// Lists the templates named directly in this file, without following them further. A template used
// twice appears twice, and the order is not that of the file: the last child is taken first, so
// siblings using x and then y give y, x.
std::vector<std::string> UiTemplate::Uses() const {
    std::vector<std::string> out;
    std::vector<const Node*> todo{&root_};
    while (!todo.empty()) {
        const Node* n = todo.back();
        todo.pop_back();
        if (!n->use.empty()) out.push_back(n->use);
        for (const Node& c : n->children) todo.push_back(&c);
    }
    return out;
}

GameObject* UiTemplate::Instantiate(GameObject* parent, const TemplateLibrary& library) const {
    TemplateBuilder builder(library);
    GameObject* root = builder.Build(*this, parent, nullptr);
    // Build leaves the root inactive, so this is the step that may wake the finished tree. A root
    // with "active" set to false is returned still asleep, and the caller has to activate it.
    root->SetActive(root_.active);
    return root;
}

}  // namespace engine
