#pragma once
// Panel templates: a JSON description of an object tree (names, rectangles, widgets, children) that
// is checked once when read and instantiated as often as needed. The format is described in
// assets/ui/README.md.
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;
class TemplateLibrary;

// A template that cannot be read or used: names the file and the node ("Root/List/Item").
class TemplateError : public std::runtime_error {
public:
    TemplateError(std::string file, std::string nodePath, const std::string& message);
    const std::string& file() const { return file_; }
    const std::string& nodePath() const { return nodePath_; }

private:
    std::string file_, nodePath_;
};

namespace templates {

struct RectSpec {
    std::optional<Vector2> anchorMin, anchorMax, pivot, pos, size;
    std::optional<std::array<float, 4>> stretch;  // left, bottom, right, top insets
    std::optional<Vector3> scale;
    std::optional<Vector3> rotation;  // Euler degrees; a number in the file turns about z only
};

struct ImageSpec {
    std::string sprite;
    std::optional<Color> color;
    int type = 0;        // Image::Type
    int fillMethod = 0;  // Image::FillMethod
    int fillOrigin = 0;  // Image::FillOrigin
    float fillAmount = 1;
    bool clockwise = true;
    bool preserveAspect = false;
    bool nativeSize = false;
    bool raycastTarget = true;
    std::optional<std::array<float, 4>> border;  // left, top, right, bottom
};

struct DimHoleSpec {
    std::optional<Color> color;
};

struct TextSpec {
    std::string content;
    std::optional<float> size;
    std::optional<float> minSize;  // shrinks down to this size to fit its box
    std::optional<Color> color;
    int align = 0;  // TextAnchor
    bool bold = false;
    bool rich = true;
    bool wrap = true;
    bool truncate = true;
    std::optional<float> lineSpacing;
    bool raycastTarget = false;
    std::optional<Color> outlineColor;
    std::optional<float> outlineDistance;
};

struct ButtonSpec {
    bool interactable = true;
    std::string target;  // path of the graphic that shows the state; empty: the node's own
};

struct CanvasGroupSpec {
    float alpha = 1;
    bool interactable = true, blocksRaycasts = true, ignoreParentGroups = false;
};

struct ScrollSpec {
    std::string content, viewport;
    bool horizontal = false, vertical = true, inertia = true;
};

struct LayoutSpec {
    int kind = 0;  // 0 vertical, 1 horizontal, 2 grid
    float spacing = 0;
    Vector2 gridSpacing{};
    std::array<float, 4> padding{};  // left, right, top, bottom
    int childAlignment = 0;          // TextAnchor
    bool controlWidth = false, controlHeight = false, expandWidth = false, expandHeight = false;
    Vector2 cellSize{100, 100};
    int constraint = 0;  // GridLayoutGroup::Constraint
    int constraintCount = 2;
};

struct FitSpec {
    bool horizontal = false, vertical = false;  // fit to the preferred size
};

struct LayoutElementSpec {
    bool ignore = false;
    float width = -1, height = -1;
};

struct InputSpec {
    std::string text, placeholder;
    int limit = 0;
};

struct ClipSpec {
    std::string clip;  // played when the object becomes active; empty: nothing
    bool loop = true;
    std::string skin;
    float timeScale = 1;
};

struct Node {
    std::string name;
    std::string path;  // from the template's root, for messages
    bool active = true;
    RectSpec rect;
    std::string use;  // instance of another template in place of this node
    // Where the children of a use node of this template go (at most one node of a template).
    bool slot = false;
    // On a use node: the children go into the used template's node at this path instead of its slot.
    std::string into;
    // On a use node: texts of the used template's nodes, by path.
    std::vector<std::pair<std::string, std::string>> texts;
    std::optional<ImageSpec> image;
    std::optional<DimHoleSpec> dimHole;
    std::optional<TextSpec> text;
    std::optional<ButtonSpec> button;
    std::optional<CanvasGroupSpec> canvasGroup;
    std::optional<ScrollSpec> scroll;
    bool mask = false;
    std::optional<LayoutSpec> layout;
    std::optional<FitSpec> fit;
    std::optional<LayoutElementSpec> layoutElement;
    std::optional<InputSpec> input;
    std::optional<ClipSpec> animator;
    std::vector<Node> children;
};

}  // namespace templates

class UiTemplate {
public:
    // Reads and checks a template; throws TemplateError naming `file` and the node at fault.
    static std::shared_ptr<const UiTemplate> Parse(std::string_view json, const std::string& file,
                                                   const std::string& name);
    static std::shared_ptr<const UiTemplate> Load(const std::filesystem::path& file);

    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const templates::Node& root() const { return root_; }
    // Names of the other templates this one places (its "use" nodes), for checking a whole set.
    std::vector<std::string> Uses() const;

    // Builds a new tree under parent, named name + "(Clone)". Other templates it uses come from
    // `library`. Throws TemplateError when a used template is missing or the uses form a cycle.
    GameObject* Instantiate(GameObject* parent, const TemplateLibrary& library) const;

private:
    friend class TemplateBuilder;
    std::string name_, file_;
    templates::Node root_;
};

}  // namespace engine
