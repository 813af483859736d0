#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"

enum class LoaderType { AssetBundel = 0, Resources = 1 };

// A source of assets. `done` receives the requested path and what was found there (possibly nothing).
class LoaderBase {
public:
    using Assets = std::vector<const engine::AssetEntry*>;
    using Done = std::function<void(const std::string& path, const Assets& assets)>;

    virtual ~LoaderBase() = default;
    virtual void Load(const std::string& path, const Done& done) = 0;
    // Answers on a later frame.
    virtual void LoadAsync(const std::string& path, const Done& done);
    virtual void LoadAll(const std::string& path, const Done& done) = 0;
};
