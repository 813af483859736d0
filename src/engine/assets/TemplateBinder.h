#pragma once
// Finding a panel's parts in its instantiated template: "the Text at List/Title". A part that is
// missing is an error naming the template file and the node path, so a panel never runs half-bound.
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/TypeName.h"
#include "engine/assets/UiTemplate.h"

namespace engine {

class RectTransform;

class TemplateBinder {
public:
    // root: an instance of a template (or any object; messages then name the object instead).
    explicit TemplateBinder(GameObject* root);

    // The object at path below the root ("" is the root); throws TemplateError when absent.
    GameObject* Object(std::string_view path) const;
    RectTransform* Rect(std::string_view path) const;
    // The component T on the object at path; throws TemplateError when the object or T is absent.
    template <class T>
    T* Get(std::string_view path) const {
        GameObject* go = Object(path);
        if (T* t = go->GetComponent<T>()) return t;
        Fail(path, "has no " + TypeName<T>());
    }
    // The same without failing: null when absent.
    template <class T>
    T* TryGet(std::string_view path) const {
        GameObject* go = TryObject(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    GameObject* TryObject(std::string_view path) const;

    GameObject* root() const { return root_; }
    const std::string& file() const { return file_; }

private:
    [[noreturn]] void Fail(std::string_view path, const std::string& message) const;
    GameObject* root_;
    std::string file_;
    std::string rootName_;
};

}  // namespace engine
