/*
 * Keeps a name index of sprites and templates and answers lookups from it. Loader callbacks pass
 * what they found to AddRes, which fills resPool; the lookups first make sure the whole built-in
 * store has been loaded. Sprites get a second cache, loadeSpDic, with the pixel size read from the
 * PNG file, while new objects come from the engine's template library once the pool has confirmed
 * the kind.
 */
#include "services/ResourcesManager.h"

#include <fstream>

#include "save/ExPend.h"
#include "base/Log.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/ui/Image.h"

namespace {
// Width and height from a PNG's header; false when the file is not a PNG.
bool PngSize(const std::filesystem::path& file, int& w, int& h) {
    // The first 24 bytes suffice: an 8-byte signature, 8 bytes of chunk length and type, then
    // width at 16 and height at 20.
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24] = {};
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (b[i] != sig[i]) return false;
    // PNG numbers are big-endian: bytes 0, 0, 1, 0 give 256. A value with its top bit set turns
    // negative and fails the final check.
    auto be = [&](int at) { return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]; };
    w = be(16);
    h = be(20);
    return w > 0 && h > 0;
}
}  // namespace

ResourcesManager::ResourcesManager()
    : resourcesLoader(std::make_unique<ResourcesLoader>(engine::AssetStore::Main())) {}

LoaderBase& ResourcesManager::Loader(LoaderType type) {
    if (type == LoaderType::AssetBundel) return *bundelLoader;
    return *resourcesLoader;
}

void ResourcesManager::LoadAll(LoaderType type, const std::string& path) {
    // Only a full load of the built-in store counts. After a mere folder load, EnsureLoaded still
    // loads everything, and AddRes then reports the entries already indexed as duplicates and
    // skips them.
    if (type == LoaderType::Resources && path.empty()) loadedAll_ = true;
    Loader(type).LoadAll(path, [this](const std::string& p, const LoaderBase::Assets& assets) {
        AddRes(ExPend::SubPath(p), assets);
    });
}

void ResourcesManager::LoadRes(LoaderType type, const std::string& path) {
    Loader(type).Load(path, [this](const std::string& p, const LoaderBase::Assets& assets) {
        AddRes(ExPend::SubPath(p), assets);
    });
}

void ResourcesManager::LoadResAsync(LoaderType type, const std::string& path) {
    Loader(type).LoadAsync(path, [this](const std::string& p, const LoaderBase::Assets& assets) {
        AddRes(ExPend::SubPath(p), assets);
    });
}

void ResourcesManager::EnsureLoaded() {
    if (!loadedAll_) LoadAll(LoaderType::Resources, "");
}

void ResourcesManager::AddRes(const std::string& fileName, const LoaderBase::Assets& assets) {
    for (const engine::AssetEntry* e : assets) {
        if (!e) continue;
        // The first asset under a name wins, so an entry already handed out is not replaced by a
        // later load.
        if (resPool.contains(e->name)) {
            Log::PrintErr("添加资源:" + e->name + "失败！原因：同一文件下存在同名资源：文件名：" + fileName +
                          " 资源名：" + e->name);
            continue;
        }
        resPool[e->name] = ResInfo{fileName, {}, {}, e};
        Log::PrintDebug("添加资源:" + e->name + " fileName：" + fileName);
    }
}

void ResourcesManager::RemoveRes(const std::string& name) {
    if (resPool.erase(name) == 0) {
        Log::PrintErr("无法移除一个不存在的资源列表:" + name);
        return;
    }
    // This ends the life of the cached Sprite, so pointers from GetSpriteByName must not be kept
    // past a removal. loadedAll_ stays set, so EnsureLoaded will not bring the name back.
    loadeSpDic.erase(name);
}

const engine::AssetEntry* ResourcesManager::GetResByName(const std::string& name) {
    EnsureLoaded();
    if (auto it = resPool.find(name); it != resPool.end()) return it->second.res;
    Log::PrintErr("查找资源失败：res:" + name);
    return nullptr;
}

const Sprite* ResourcesManager::GetSpriteByName(const std::string& name) {
    if (auto it = loadeSpDic.find(name); it != loadeSpDic.end()) return &it->second;
    EnsureLoaded();
    auto it = resPool.find(name);
    const engine::AssetEntry* e = it == resPool.end() ? nullptr : it->second.res;
    Sprite sp{name};
    if (!e || e->kind != engine::AssetKind::Sprite || !PngSize(e->path, sp.width, sp.height)) {
        // insert reports true only for a new name, which keeps repeated requests from flooding the
        // log.
        if (missingSprites_.insert(name).second) Log::PrintErr("找不到图片：" + name);
        return nullptr;
    }
    // Map nodes do not move, so the returned pointer survives later insertions.
    return &(loadeSpDic[name] = sp);
}

engine::GameObject* ResourcesManager::GetObjInstance(const std::string& name, engine::GameObject* parent) {
    const engine::AssetEntry* e = GetResByName(name);
    if (!e || e->kind != engine::AssetKind::Template) {
        Log::PrintErr("不能实例化空的资源：res:" + name);
        return nullptr;
    }
    engine::GameObject* go = engine::TemplateLibrary::Main().Instantiate(name, parent);
    if (!go) Log::PrintErr("不能实例化空的资源：res:" + name);
    return go;
}

bool ResourcesManager::SetSprite(engine::Image* image, const std::string& name) {
    if (!image) return false;
    image->SetSprite(name);
    return GetSpriteByName(name) != nullptr;
}
