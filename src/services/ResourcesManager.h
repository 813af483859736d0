#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "services/AssetBundelLoader.h"
#include "base/MonoSingleton.h"
#include "services/ResInfo.h"
#include "services/ResourcesLoader.h"
#include "services/Sprite.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

// Every sprite and template of the built-in store, indexed once by its unique name; hands out assets,
// sprites made from textures and fresh instances of templates.
class ResourcesManager : public MonoSingleton<ResourcesManager> {
public:
    std::unique_ptr<AssetBundelLoader> bundelLoader = std::make_unique<AssetBundelLoader>();
    std::unique_ptr<ResourcesLoader> resourcesLoader;
    std::map<std::string, Sprite> loadeSpDic;
    std::map<std::string, ResInfo> resPool;

    ResourcesManager();

    void LoadAll(LoaderType type, const std::string& path);
    void LoadRes(LoaderType type, const std::string& path);
    void LoadResAsync(LoaderType type, const std::string& path);
    void AddRes(const std::string& fileName, const LoaderBase::Assets& assets);
    void RemoveRes(const std::string& name);

    // Null (with an error line) when nothing is indexed under the name.
    const engine::AssetEntry* GetResByName(const std::string& name);
    // Null when the name is missing or not a texture; logged once per name.
    const Sprite* GetSpriteByName(const std::string& name);
    // A new instance of the template under parent, named name + "(Clone)"; null (logged) when missing.
    engine::GameObject* GetObjInstance(const std::string& name, engine::GameObject* parent = nullptr);

    // Puts the sprite on the image. A missing sprite keeps the name, so the image shows the engine's
    // labelled placeholder instead of silently showing nothing; returns whether the sprite exists.
    bool SetSprite(engine::Image* image, const std::string& name);

    // Indexes the whole built-in store unless that was done already (start-up does it; tools and
    // tests that skip the start-up get it on first use).
    void EnsureLoaded();

private:
    LoaderBase& Loader(LoaderType type);
    bool loadedAll_ = false;
    std::set<std::string> missingSprites_;
};
