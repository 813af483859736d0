#pragma once
#include <map>
#include <memory>

#include "services/LoaderBase.h"

// An asset bundle: a folder of assets at streaming assets + path, laid out like the built-in store.
// Loading everything at once is not supported for bundles.
class AssetBundelLoader : public LoaderBase {
public:
    void Load(const std::string& path, const Done& done) override;
    void LoadAll(const std::string& path, const Done& done) override;

private:
    std::map<std::string, std::unique_ptr<engine::AssetStore>> bundles_;
};
