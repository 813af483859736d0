#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetCache.h"
#include "engine/assets/UiTemplate.h"

namespace engine {

class AssetStore;
class GameObject;

// Templates by name, read from the asset store on first use and kept.
class TemplateLibrary {
public:
    static TemplateLibrary& Main();
    explicit TemplateLibrary(AssetStore& store);

    // The template, or null when there is none by that name or it does not read (logged once).
    const UiTemplate* Find(std::string_view name) const;
    // A new instance under parent named name + "(Clone)"; null (logged) when it cannot be built.
    GameObject* Instantiate(std::string_view name, GameObject* parent = nullptr) const;

    // Reads and builds every template of the store once; returns one message per template at fault.
    std::vector<std::string> CheckAll() const;
    // Forgets what was read (after the store was indexed again).
    void Clear();

private:
    AssetCache<UiTemplate> cache_;
};

}  // namespace engine
