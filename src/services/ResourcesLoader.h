#pragma once
#include "services/LoaderBase.h"

// The built-in resource store: sprites and panel templates beside the executable. Paths are folders
// (or one asset's path without extension) relative to the store's root; "" is everything.
class ResourcesLoader : public LoaderBase {
public:
    explicit ResourcesLoader(engine::AssetStore& store) : store_(store) {}
    void Load(const std::string& path, const Done& done) override;
    void LoadAll(const std::string& path, const Done& done) override;

private:
    engine::AssetStore& store_;
};
