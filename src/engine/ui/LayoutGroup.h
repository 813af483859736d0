#pragma once
// Vertical, horizontal and grid layout of an object's active children, with content size fitting
// for scroll content. Layout runs late in every frame (and on demand with Rebuild()).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

// Overrides what a child reports to the layout, or takes it out of layout.
class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1, preferredHeight = -1;  // < 0: not set
};

class LayoutGroup : public Behaviour {
public:
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Positions the children now, fitting the size first when a ContentSizeFitter asks for it.
    void Rebuild();
    // Size the children need with padding and spacing, per axis (0 = x, 1 = y).
    virtual float PreferredSize(int axis) const = 0;

    // Preferred size of any rectangle: a layout group's, a layout element's, a text's, else its own.
    static float PreferredSizeOf(const RectTransform* rt, int axis);

protected:
    void LateUpdate() override { Rebuild(); }
    virtual void Arrange() = 0;
    std::vector<RectTransform*> LayoutChildren() const;
};

// One row or one column of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false, childControlHeight = false;  // set child sizes to preferred/expand
    bool childForceExpandWidth = false, childForceExpandHeight = false;
    float PreferredSize(int axis) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : mainAxis_(mainAxis) {}
    void Arrange() override;

private:
    int mainAxis_;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

// Cells of one size, filled row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    float PreferredSize(int axis) const override;

protected:
    void Arrange() override;

private:
    int Columns() const;
};

// Sizes its object to what the layout group on it needs (scroll content grows with its rows).
class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void Fit();

protected:
    void LateUpdate() override;  // for objects with no layout group (a text that grows)
};

}  // namespace engine
