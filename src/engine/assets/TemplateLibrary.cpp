#include "engine/assets/TemplateLibrary.h"

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/assets/AssetStore.h"

namespace engine {

TemplateLibrary& TemplateLibrary::Main() {
    static TemplateLibrary library(AssetStore::Main());
    return library;
}

TemplateLibrary::TemplateLibrary(AssetStore& store) : store_(store) {}

void TemplateLibrary::Clear() { cache_.clear(); }

const TemplateLibrary::Slot& TemplateLibrary::Load(std::string_view name) const {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    Slot& slot = cache_[std::string(name)];
    store_.EnsureIndexed();
    const AssetEntry* entry = store_.Find(AssetKind::Template, name);
    if (!entry) {
        slot.error = "no template named \"" + std::string(name) + "\" in " + store_.Root().string();
    } else {
        try {
            slot.tmpl = UiTemplate::Load(entry->path);
        } catch (const TemplateError& e) {
            slot.error = e.what();
        }
    }
    if (!slot.error.empty()) spdlog::error("{}", slot.error);
    return slot;
}

const UiTemplate* TemplateLibrary::Find(std::string_view name) const { return Load(name).tmpl.get(); }

GameObject* TemplateLibrary::Instantiate(std::string_view name, GameObject* parent) const {
    const UiTemplate* t = Find(name);
    if (!t) return nullptr;
    try {
        return t->Instantiate(parent, *this);
    } catch (const TemplateError& e) {
        spdlog::error("{}", e.what());
        return nullptr;
    }
}

std::vector<std::string> TemplateLibrary::CheckAll() const {
    std::vector<std::string> problems;
    store_.EnsureIndexed();
    for (const AssetEntry* entry : store_.All(AssetKind::Template)) {
        const Slot& slot = Load(entry->name);
        if (!slot.tmpl) {
            problems.push_back(slot.error);
            continue;
        }
        try {
            GameObject* probe = slot.tmpl->Instantiate(nullptr, *this);
            GameObject::Destroy(probe);
        } catch (const TemplateError& e) {
            problems.push_back(e.what());
        }
    }
    return problems;
}

}  // namespace engine
