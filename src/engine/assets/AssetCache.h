/*
 * Maps a name to a slot holding the loaded asset or the error text. Get makes sure the store is
 * indexed, drops old slots if the store's generation moved, then answers from the map or runs the
 * reader.
 */
#pragma once
// Assets of one kind read from the store on first use and kept, with the reason when one cannot be
// read (logged once per name).
#include <spdlog/spdlog.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AssetStore.h"

namespace engine {

template <class T>
class AssetCache {
public:
    using Reader = std::function<std::shared_ptr<const T>(const std::filesystem::path&)>;
    struct Slot {
        std::shared_ptr<const T> asset;
        std::string error;
    };

    AssetCache(AssetStore& store, AssetKind kind, Reader read)
        : store_(store), kind_(kind), read_(std::move(read)) {}

    // The reference survives later Get calls for other names, as map nodes don't move, but not
    // Clear or a new index.
    const Slot& Get(std::string_view name) const {
        store_.EnsureIndexed();
        if (generation_ != store_.generation()) {
            cache_.clear();
            generation_ = store_.generation();
        }
        if (auto it = cache_.find(name); it != cache_.end()) return it->second;
        // The slot exists before the read, so a failure is remembered too and not retried until
        // the cache is emptied.
        Slot& slot = cache_[std::string(name)];
        const AssetEntry* entry = store_.Find(kind_, name);
        if (!entry) {
            slot.error = "no " + std::string(AssetKindName(kind_)) + " named \"" + std::string(name) +
                         "\" in " + store_.Root().string();
        } else {
            try {
                slot.asset = read_(entry->path);
            } catch (const std::exception& e) {
                slot.error = e.what();
            }
        }
        if (!slot.error.empty()) spdlog::error("{}", slot.error);
        return slot;
    }
    void Clear() { cache_.clear(); }
    AssetStore& store() const { return store_; }

private:
    // Held by reference: the store must outlive the cache.
    AssetStore& store_;
    AssetKind kind_;
    Reader read_;
    mutable std::map<std::string, Slot, std::less<>> cache_;
    mutable unsigned generation_ = 0;
};

}  // namespace engine
