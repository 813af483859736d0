#include "engine/render/SpriteStore.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>

#include "engine/render/FontSet.h"
#include "engine/render/Surface.h"

namespace engine::render {

namespace {
constexpr int kPlaceholderSize = 96;

std::unique_ptr<Sprite> MakeSprite(SDL_Renderer* renderer, const std::string& name, SDL_Surface* surface) {
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, surface);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    auto sprite = std::make_unique<Sprite>();
    sprite->name = name;
    sprite->texture = tex;
    sprite->width = surface->w;
    sprite->height = surface->h;
    return sprite;
}

void Destroy(std::unordered_map<std::string, std::unique_ptr<Sprite>>& sprites) {
    for (auto& [name, s] : sprites)
        if (s->texture) SDL_DestroyTexture(s->texture);
    sprites.clear();
}
}  // namespace

SpriteStore::SpriteStore(SDL_Renderer* renderer, FontSet* fonts) : renderer_(renderer), fonts_(fonts) {}

SpriteStore::~SpriteStore() {
    Destroy(loaded_);
    Destroy(placeholders_);
}

void SpriteStore::Register(std::string name, std::filesystem::path path) {
    if (auto ph = placeholders_.find(name); ph != placeholders_.end()) {  // it exists now after all
        SDL_DestroyTexture(ph->second->texture);
        ++generation_;
        placeholders_.erase(ph);
        reported_.erase(name);
    }
    auto [it, inserted] = paths_.try_emplace(name, path);
    if (!inserted && it->second != path) {
        spdlog::warn("sprite '{}': {} replaces {}", name, path.string(), it->second.string());
        it->second = std::move(path);
        if (auto l = loaded_.find(name); l != loaded_.end()) {
            SDL_DestroyTexture(l->second->texture);
            ++generation_;
            loaded_.erase(l);
        }
    }
}

int SpriteStore::RegisterFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    int count = 0;
    std::filesystem::recursive_directory_iterator it(
        folder, std::filesystem::directory_options::skip_permission_denied, ec);
    if (ec) {
        spdlog::error("sprites: cannot read folder {}: {}", folder.string(), ec.message());
        return 0;
    }
    for (; it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file(ec)) continue;
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext != ".png") continue;
        Register(it->path().stem().string(), it->path());
        ++count;
    }
    return count;
}

void SpriteStore::AddSurface(std::string name, SDL_Surface* surface) {
    if (!surface) return;
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!copy) {
        spdlog::error("sprite '{}': cannot copy pixels: {}", name, SDL_GetError());
        return;
    }
    BleedEdges(copy);
    auto sprite = MakeSprite(renderer_, name, copy);
    SDL_FreeSurface(copy);
    if (!sprite) {
        spdlog::error("sprite '{}': cannot make texture: {}", name, SDL_GetError());
        return;
    }
    if (auto l = loaded_.find(name); l != loaded_.end()) {
        SDL_DestroyTexture(l->second->texture);
        ++generation_;
    }
    paths_.erase(name);
    loaded_[name] = std::move(sprite);
}

bool SpriteStore::Has(std::string_view name) const {
    std::string key(name);
    return paths_.count(key) > 0 || loaded_.count(key) > 0;
}

const Sprite* SpriteStore::Get(std::string_view nameView) {
    std::string name(nameView);
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second.get();
    if (auto it = placeholders_.find(name); it != placeholders_.end()) return it->second.get();
    return Load(name);
}

std::pair<int, int> SpriteStore::NativeSize(std::string_view name) {
    const Sprite* s = Get(name);
    return {s->width, s->height};
}

void SpriteStore::Unload() {
    // Sprites added from memory cannot be decoded again, so they stay.
    for (auto it = loaded_.begin(); it != loaded_.end();) {
        if (paths_.count(it->first)) {
            SDL_DestroyTexture(it->second->texture);
            ++generation_;
            it = loaded_.erase(it);
        } else {
            ++it;
        }
    }
}

const Sprite* SpriteStore::Load(const std::string& name) {
    auto path = paths_.find(name);
    if (path == paths_.end()) {
        if (reported_.insert(name).second) spdlog::error("sprite '{}' not found", name);
        return Placeholder(name);
    }
    SDL_Surface* surface = IMG_Load(path->second.c_str());
    if (surface) {
        SDL_Surface* argb = AsArgb(surface);
        if (argb != surface) SDL_FreeSurface(surface);
        surface = argb;
        BleedEdges(surface);
    }
    if (!surface) {
        if (reported_.insert(name).second)
            spdlog::error("sprite '{}': cannot load {}: {}", name, path->second.string(), IMG_GetError());
        return Placeholder(name);
    }
    auto sprite = MakeSprite(renderer_, name, surface);
    SDL_FreeSurface(surface);
    if (!sprite) {
        if (reported_.insert(name).second)
            spdlog::error("sprite '{}': cannot make texture: {}", name, SDL_GetError());
        return Placeholder(name);
    }
    return (loaded_[name] = std::move(sprite)).get();
}

const Sprite* SpriteStore::Placeholder(const std::string& name) {
    // Loud on purpose: a missing sprite should be spotted on the first screenshot.
    SDL_Surface* s = NewSurface(kPlaceholderSize, kPlaceholderSize);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, 0xFF202020);
    SDL_Rect inner{3, 3, kPlaceholderSize - 6, kPlaceholderSize - 6};
    SDL_FillRect(s, &inner, 0xFFFF00FF);
    if (fonts_) {
        if (TTF_Font* f = fonts_->Text(14, true)) {
            SDL_Surface* t = TTF_RenderUTF8_Blended_Wrapped(f, name.c_str(), SDL_Color{0, 0, 0, 255},
                                                            kPlaceholderSize - 10);
            if (t) {
                BlendOver(s, t, 5, std::max(5, (kPlaceholderSize - t->h) / 2));
                SDL_FreeSurface(t);
            }
        }
    }
    auto sprite = MakeSprite(renderer_, name, s);
    SDL_FreeSurface(s);
    if (!sprite) return nullptr;
    sprite->placeholder = true;
    return (placeholders_[name] = std::move(sprite)).get();
}

}  // namespace engine::render
