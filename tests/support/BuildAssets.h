#pragma once
// The build's streaming assets and asset store, for programs that start the game themselves instead
// of through GameHarness (the simulator's tests and benchmark).
#include "TestPaths.h"
#include "engine/Application.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/TemplateLibrary.h"

namespace testpaths {
inline void UseBuildAssets() {
    engine::Application::SetStreamingAssetsPath(StreamingAssets().string());
    auto& store = engine::AssetStore::Main();
    const auto assets = BinaryDir() / "bin" / "Assets";
    if (!store.Indexed() || store.Root() != assets) {
        store.Index(assets);
        engine::TemplateLibrary::Main().Clear();
    }
}
}  // namespace testpaths
