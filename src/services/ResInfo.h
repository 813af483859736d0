#pragma once
#include <string>

#include "engine/assets/AssetStore.h"

// One indexed asset and where it was loaded from.
struct ResInfo {
    std::string fileName;  // last component of the load path
    std::string path;      // not filled
    std::string endName;   // not filled
    const engine::AssetEntry* res = nullptr;
};
