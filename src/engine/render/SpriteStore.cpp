/*
 * Maps sprite names to SDL textures, decoding files on demand and again after a texture was
 * dropped to stay within a byte budget. Get hands out a slot whose address outlives eviction; Use
 * turns that slot into a texture at draw time. File sprites sit in a list ordered by last use,
 * from whose tail MakeRoom frees textures, sparing those the current frame uses. Sprites added
 * from memory and placeholders stay outside that list. Replacing a slot raises generation_, so
 * copies made from its pixels can be recognised as stale.
 */
#include "engine/render/SpriteStore.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <set>
#include <thread>

#include "engine/render/FontSet.h"
#include "engine/render/Surface.h"

namespace engine::render {

namespace {
constexpr int kPlaceholderSize = 96;

SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, surface);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    return tex;
}

// The file's pixels in ARGB8888 with bled edges, or null.
SDL_Surface* DecodeFile(const std::filesystem::path& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) return nullptr;
    SDL_Surface* argb = AsArgb(surface);
    // AsArgb may hand back the surface it was given, so the source is freed only if the result
    // differs. A null result differs too, so a failed conversion still frees it.
    if (argb != surface) SDL_FreeSurface(surface);
    if (argb) BleedEdges(argb);
    return argb;
}

// Rows are stepped by pitch, since SDL may pad them beyond w * 4 bytes.
bool AllOpaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// Each pixel to its luminance, alpha kept (ARGB8888).
void Greyscale(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const uint32_t p = row[x];
            const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // The weights add up to 1000 and the 500 rounds to nearest: white gives 255500 / 1000
            // = 255, pure red (76245 + 500) / 1000 = 76.
            const uint32_t l = (299 * r + 587 * g + 114 * b + 500) / 1000;
            row[x] = (p & 0xFF000000u) | (l << 16) | (l << 8) | l;
        }
    }
}

// Without a usable font the bare square is returned; null only if the surface itself cannot be
// made. The caller frees it.
SDL_Surface* PlaceholderSurface(FontSet* fonts, const std::string& name) {
    // Loud on purpose: a missing sprite should be spotted on the first screenshot.
    SDL_Surface* s = NewSurface(kPlaceholderSize, kPlaceholderSize);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, 0xFF202020);
    SDL_Rect inner{3, 3, kPlaceholderSize - 6, kPlaceholderSize - 6};
    SDL_FillRect(s, &inner, 0xFFFF00FF);
    if (fonts) {
        if (TTF_Font* f = fonts->Text(14, true)) {
            SDL_Surface* t = TTF_RenderUTF8_Blended_Wrapped(f, name.c_str(), SDL_Color{0, 0, 0, 255},
                                                            kPlaceholderSize - 10);
            if (t) {
                // Centred vertically, but never above row 5: text 20 high starts at (96 - 20) / 2
                // = 38, while text 120 high would give -12 and starts at 5.
                BlendOver(s, t, 5, std::max(5, (kPlaceholderSize - t->h) / 2));
                SDL_FreeSurface(t);
            }
        }
    }
    return s;
}
}  // namespace

SpriteStore::SpriteStore(SDL_Renderer* renderer, FontSet* fonts) : renderer_(renderer), fonts_(fonts) {}

// SDL frees a renderer's textures along with it, so the store must go before its renderer.
SpriteStore::~SpriteStore() {
    Destroy(loaded_);
    Destroy(placeholders_);
}

void SpriteStore::Destroy(Slots& slots) {
    for (auto& [name, s] : slots) Release(*s);
    slots.clear();
}

// Frees the texture but leaves the slot with its name, path and size, so Sprite pointers survive
// eviction and Use can decode again. A second call does nothing, as each part is reset.
void SpriteStore::Release(Slot& slot) {
    if (slot.texture) SDL_DestroyTexture(slot.texture);
    slot.texture = nullptr;
    decodedBytes_ -= slot.bytes;
    slot.bytes = 0;
    if (slot.inLru) lru_.erase(slot.lru);
    slot.inLru = false;
}

// splice relinks the node without copying it, so the iterator in slot.lru stays valid.
void SpriteStore::Touch(Slot& slot) {
    if (slot.inLru) lru_.splice(lru_.begin(), lru_, slot.lru);
}

// Only records the path; decoding waits. Dropping a placeholder or a replaced sprite destroys its
// slot, so callers must fetch that name again rather than keep the old pointer.
void SpriteStore::Register(std::string name, std::filesystem::path path) {
    if (auto ph = placeholders_.find(name); ph != placeholders_.end()) {  // it exists now after all
        Release(*ph->second);
        ++generation_;
        placeholders_.erase(ph);
        reported_.erase(name);
    }
    auto [it, inserted] = paths_.try_emplace(name, path);
    if (!inserted && it->second != path) {
        spdlog::warn("sprite '{}': {} replaces {}", name, path.string(), it->second.string());
        it->second = std::move(path);
        // The grey copy came from the old file too, so both go.
        for (const std::string& key : {name, name + "#grey"}) {
            if (auto l = loaded_.find(key); l != loaded_.end()) {
                Release(*l->second);
                ++generation_;
                loaded_.erase(l);
            }
        }
    }
}

// Names are base names: a/icon.png and b/icon.png both become "icon", and the one visited later
// wins with a warning. The result counts files, not distinct names. An error during the walk ends
// it but keeps what was registered.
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

// The caller keeps its surface. An existing sprite is replaced only once the new texture exists,
// so a failure leaves it in place. The new slot never joins lru_, which keeps eviction away from
// it.
void SpriteStore::AddSurface(std::string name, SDL_Surface* surface) {
    if (!surface) return;
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!copy) {
        spdlog::error("sprite '{}': cannot copy pixels: {}", name, SDL_GetError());
        return;
    }
    BleedEdges(copy);
    SDL_Texture* tex = MakeTexture(renderer_, copy);
    const int w = copy->w, h = copy->h;
    SDL_FreeSurface(copy);
    if (!tex) {
        spdlog::error("sprite '{}': cannot make texture: {}", name, SDL_GetError());
        return;
    }
    if (auto l = loaded_.find(name); l != loaded_.end()) {
        Release(*l->second);
        ++generation_;
    }
    paths_.erase(name);
    auto slot = std::make_unique<Slot>();
    slot->name = name;
    slot->texture = tex;
    slot->width = w;
    slot->height = h;
    slot->store = this;
    loaded_[name] = std::move(slot);
}

// A known path is enough, even if its file would not decode; a placeholder does not count.
bool SpriteStore::Has(std::string_view name) const {
    std::string key(name);
    return paths_.count(key) > 0 || loaded_.count(key) > 0;
}

// Placeholders are checked before loading, so a missing file is not tried on every call. The
// sprite returned may have lost its texture to eviction; Use brings it back.
const Sprite* SpriteStore::Get(std::string_view nameView) {
    std::string name(nameView);
    if (auto it = loaded_.find(name); it != loaded_.end()) {
        Touch(*it->second);
        return it->second.get();
    }
    if (auto it = placeholders_.find(name); it != placeholders_.end()) return it->second.get();
    return Load(name);
}

// Decodes the file separately into a slot of its own, since Adopt greys pixels before they become
// a texture. Without a path, or if decoding fails, the result is whatever Get returns.
const Sprite* SpriteStore::GetGrey(std::string_view nameView) {
    // "#" never appears in a file's base name, so the grey copies cannot clash with a sprite.
    const std::string key = std::string(nameView) + "#grey";
    if (auto it = loaded_.find(key); it != loaded_.end()) {
        Touch(*it->second);
        return it->second.get();
    }
    auto path = paths_.find(std::string(nameView));
    if (path == paths_.end()) return Get(nameView);
    auto slot = std::make_unique<Slot>();
    slot->name = key;
    slot->path = path->second;
    slot->grey = true;
    slot->store = this;
    if (!Decode(*slot)) return Get(nameView);
    return (loaded_[key] = std::move(slot)).get();
}

std::pair<int, int> SpriteStore::NativeSize(std::string_view name) {
    const Sprite* s = Get(name);
    return {s->width, s->height};
}

// Keeps a texture from eviction for this frame without decoding anything.
void SpriteStore::Hold(const Sprite* sprite) {
    if (!sprite || sprite->store != this) return;
    Slot& slot = *static_cast<Slot*>(const_cast<Sprite*>(sprite));
    slot.usedFrame = frame_;
    Touch(slot);
}

SDL_Texture* SpriteStore::Use(const Sprite* sprite) {
    if (!sprite) return nullptr;
    if (sprite->store != this) return sprite->texture;
    // Every sprite this store hands out is one of its slots, owned (and so mutable) here.
    Slot& slot = *static_cast<Slot*>(const_cast<Sprite*>(sprite));
    // Set before decoding, so that another sprite decoded in this frame cannot push this one out.
    slot.usedFrame = frame_;
    if (slot.texture) {
        Touch(slot);
        return slot.texture;
    }
    // The failed flag stops a broken file from being read again on each draw.
    if (slot.failed || slot.path.empty()) return nullptr;
    if (!Decode(slot)) {
        // The file decoded once and no longer does: draw the stand-in rather than nothing.
        slot.failed = true;
        if (reported_.insert(slot.name).second)
            spdlog::error("sprite '{}': cannot load {} again: {}", slot.name, slot.path.string(),
                          IMG_GetError());
        if (SDL_Surface* s = PlaceholderSurface(fonts_, slot.name)) {
            slot.texture = MakeTexture(renderer_, s);
            slot.width = s->w;
            slot.height = s->h;
            slot.placeholder = true;
            SDL_FreeSurface(s);
        }
    }
    return slot.texture;
}

bool SpriteStore::Decode(Slot& slot) {
    SDL_Surface* surface = DecodeFile(slot.path);
    return surface && Adopt(slot, surface);
}

// Skips names that are unknown, repeated or already have a slot, evicted ones included.
void SpriteStore::Prefetch(const std::vector<std::string>& names) {
    std::vector<std::unique_ptr<Slot>> todo;
    std::set<std::string> seen;
    for (const std::string& name : names) {
        if (loaded_.count(name) || placeholders_.count(name) || !seen.insert(name).second) continue;
        auto path = paths_.find(name);
        if (path == paths_.end()) continue;
        auto slot = std::make_unique<Slot>();
        slot->name = name;
        slot->path = path->second;
        slot->store = this;
        todo.push_back(std::move(slot));
    }
    if (todo.size() < 2) return;
    // The decoding is the slow part and touches nothing shared; textures are made here after.
    std::vector<SDL_Surface*> surfaces(todo.size(), nullptr);
    std::atomic<size_t> next{0};
    // Each thread claims its index from the atomic counter, so no two write the same element and
    // no lock is needed.
    auto work = [&] {
        for (size_t i; (i = next++) < todo.size();) surfaces[i] = DecodeFile(todo[i]->path);
    };
    // This thread works too, hence the minus one: 10 files on 8 cores give min(10, 4) - 1 = 3
    // helpers. hardware_concurrency may return 0; the clamp then yields no helpers instead of an
    // underflow.
    const size_t helpers = std::min<size_t>(todo.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 4u)) - 1;
    std::vector<std::thread> pool;
    for (size_t i = 0; i < helpers; ++i) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    for (size_t i = 0; i < todo.size(); ++i) {
        // A file that does not decode is left to the first draw, which reports it.
        if (!surfaces[i] || !Adopt(*todo[i], surfaces[i])) continue;
        std::string name = todo[i]->name;
        loaded_[name] = std::move(todo[i]);
    }
}

// Takes ownership of the surface and frees it on success and failure alike.
bool SpriteStore::Adopt(Slot& slot, SDL_Surface* surface) {
    if (slot.grey) Greyscale(surface);
    slot.opaque = AllOpaque(surface);
    const int64_t bytes = static_cast<int64_t>(surface->w) * surface->h * 4;
    // The slot is not in lru_ yet, so it cannot be its own victim.
    MakeRoom(bytes);
    SDL_Texture* tex = MakeTexture(renderer_, surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!tex) return false;
    ++decodes_;
    // The first decode fixes the size; if the file changed before a reload, sizes already handed
    // out still hold.
    if (slot.width == 0 && slot.height == 0) {
        slot.width = w;
        slot.height = h;
    } else if (w != slot.width || h != slot.height) {
        spdlog::warn("sprite '{}': {} is now {}x{}, was {}x{}", slot.name, slot.path.string(), w, h,
                     slot.width, slot.height);
    }
    slot.texture = tex;
    slot.bytes = bytes;
    decodedBytes_ += bytes;
    // The list keeps a raw address, which stays valid when the owning unique_ptr is later moved
    // into loaded_.
    lru_.push_front(&slot);
    slot.lru = lru_.begin();
    slot.inLru = true;
    return true;
}

// With a budget of 100, 90 held and 30 incoming, freeing a 20-byte tail gives 70 + 30 = 100 and
// stops. If only textures of this frame remain, the loop ends over budget rather than drop them.
void SpriteStore::MakeRoom(int64_t incoming) {
    auto it = lru_.end();  // everything from `it` on is used in this frame
    while (decodedBytes_ + incoming > budget_ && it != lru_.begin()) {
        auto victim = std::prev(it);
        if ((*victim)->usedFrame == frame_) {  // on screen now
            it = victim;
            continue;
        }
        Release(**victim);
    }
}

// A lower budget applies at once; 0 leaves only textures used in the current frame.
void SpriteStore::SetBudget(int64_t bytes) {
    budget_ = std::max<int64_t>(0, bytes);
    MakeRoom(0);
}

// Ignores frame use, unlike MakeRoom. Release takes the tail off lru_, which is what ends the
// loop.
void SpriteStore::Unload() {
    // Sprites added from memory cannot be decoded again, so they stay.
    while (!lru_.empty()) Release(*lru_.back());
}

int64_t SpriteStore::FrameBytes() const {
    int64_t bytes = 0;
    for (const Slot* s : lru_)
        if (s->usedFrame == frame_) bytes += s->bytes;
    return bytes;
}

// Evicted slots remain in loaded_ without a texture, so the map's size would overstate this.
int SpriteStore::LoadedCount() const {
    int n = 0;
    for (const auto& [name, s] : loaded_) n += s->texture != nullptr;
    return n;
}

const Sprite* SpriteStore::Load(const std::string& name) {
    auto path = paths_.find(name);
    if (path == paths_.end()) {
        if (reported_.insert(name).second) spdlog::error("sprite '{}' not found", name);
        return Placeholder(name);
    }
    auto slot = std::make_unique<Slot>();
    slot->name = name;
    slot->path = path->second;
    slot->store = this;
    if (!Decode(*slot)) {
        if (reported_.insert(name).second)
            spdlog::error("sprite '{}': cannot load {}: {}", name, path->second.string(), IMG_GetError());
        return Placeholder(name);
    }
    return (loaded_[name] = std::move(slot)).get();
}

// Kept by name until Register is called for it. Null when no surface or texture can be made.
const Sprite* SpriteStore::Placeholder(const std::string& name) {
    SDL_Surface* s = PlaceholderSurface(fonts_, name);
    if (!s) return nullptr;
    SDL_Texture* tex = MakeTexture(renderer_, s);
    auto slot = std::make_unique<Slot>();
    slot->name = name;
    slot->texture = tex;
    slot->width = s->w;
    slot->height = s->h;
    slot->placeholder = true;
    slot->store = this;
    SDL_FreeSurface(s);
    if (!tex) return nullptr;
    return (placeholders_[name] = std::move(slot)).get();
}

}  // namespace engine::render
