/*
 * Looks up objects under a root by path and turns a miss into a TemplateError that says where it
 * was expected.
 */
#include "engine/assets/TemplateBinder.h"

#include "engine/RectTransform.h"
#include "engine/assets/TemplateInstance.h"

namespace engine {

// Only a TemplateInstance on the root itself counts; a child of an instance is reported as a plain
// object.
TemplateBinder::TemplateBinder(GameObject* root) : root_(root) {
    const TemplateInstance* info = root ? root->GetComponent<TemplateInstance>() : nullptr;
    file_ = info ? info->file : (root ? "object " + root->name : "no object");
    rootName_ = info ? info->templateName : (root ? root->name : "");
}

GameObject* TemplateBinder::TryObject(std::string_view path) const {
    if (!root_) return nullptr;
    return path.empty() ? root_ : root_->Find(path);
}

GameObject* TemplateBinder::Object(std::string_view path) const {
    if (GameObject* go = TryObject(path)) return go;
    Fail(path, "is missing");
}

RectTransform* TemplateBinder::Rect(std::string_view path) const {
    return Object(path)->transform();
}

// Joins template name and path: root "Shop" and path "List/Title" give "Shop/List/Title".
void TemplateBinder::Fail(std::string_view path, const std::string& message) const {
    std::string nodePath = rootName_;
    if (!path.empty()) nodePath += "/" + std::string(path);
    throw TemplateError(file_, nodePath, message);
}

}  // namespace engine
