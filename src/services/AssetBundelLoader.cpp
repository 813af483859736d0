/*
 * Load indexes a folder once and passes its templates, then its sprites, to done before returning;
 * a missing folder or LoadAll yields an empty list.
 */
#include "services/AssetBundelLoader.h"

#include <filesystem>

#include "base/Log.h"
#include "engine/Application.h"

void AssetBundelLoader::Load(const std::string& path, const Done& done) {
    Assets found;
    const std::filesystem::path folder =
        std::filesystem::path(engine::Application::streamingAssetsPath()) / path;
    // With the error code, a failed lookup counts as no directory instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        Log::PrintErr("资源包不存在: " + folder.string());
    } else {
        // Index runs on the first load of a path; later loads reuse that store.
        auto& store = bundles_[path];
        if (!store) {
            store = std::make_unique<engine::AssetStore>();
            store->Index(folder);
        }
        for (engine::AssetKind kind : {engine::AssetKind::Template, engine::AssetKind::Sprite})
            for (const engine::AssetEntry* e : store->All(kind)) found.push_back(e);
    }
    if (done) done(path, found);
}

void AssetBundelLoader::LoadAll(const std::string& path, const Done& done) {
    Log::PrintErr("资源包不支持LoadAll: " + path);
    if (done) done(path, {});
}
