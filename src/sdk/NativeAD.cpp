/*
 * Keeps loaded native advertisements in a list and shows one at a time. A load replaces the loader
 * and, once it succeeds, the list; a show takes the first entry, renders it and places it when its
 * final size is known. Showing with an empty list only starts a load, so the caller has to ask
 * again later.
 */
#include "sdk/NativeAD.h"

#include <fmt/format.h>

#include <cmath>

#include "base/Log.h"
#include "core/GameRoot.h"
#include "engine/Engine.h"
#include "sdk/SDKMgr.h"

namespace {
// Pixels across the canvas: the screen width the game is laid out on.
float ScreenRate() {
    const engine::Engine* e = engine::Engine::Current();
    if (!e) return 1;
    const engine::CanvasLayout& l = e->layout();
    return l.width * l.scale / 750.0f;
}
}  // namespace

void NativeAD::RemoveShown() {
    if (!showAd) return;
    showAd->Remove();
    showAd->Dispose();
    showAd.reset();
}

void NativeAD::LoadNativeAd() {
    rate = ScreenRate();
    if (nativeLoader) {
        nativeLoader->Dispose();
        nativeLoader.reset();
    }
    RemoveShown();
    SdkBackend* backend = SDKMgr::Instance()->backend();
    if (!backend) return;
    nativeLoader = backend->CreateNativeLoader();
    if (!nativeLoader) return;
    // With a rate of 1.44 the request is for 789 by 410 pixels, from 789.12 and 410.4 rounded
    // down.
    width = static_cast<int>(std::floor(rate * 548));
    height = static_cast<int>(std::floor(rate * 285));
    SdkNativeRequest request;
    request.muted = false;
    request.count = 1;
    request.width = width;
    request.height = height;
    request.slotId = kSlotId;
    // The answer may come after this object is gone, so the callback tests the handle before
    // touching members.
    engine::Handle<NativeAD> self(this);
    nativeLoader->Load(
        request,
        [self](std::vector<std::shared_ptr<SdkNativeAd>> ads) {
            if (!self) return;
            for (const auto& ad : ads)
                if (ad)
                    Log::Print(fmt::format("Native loaded: price = {}, slot = {}, network = {}",
                                           ad->PriceEstimate(), ad->SlotId(), ad->NetworkName()));
            self->nativeAds = std::move(ads);
        },
        [](int code, const std::string& message) {
            Log::PrintErr(
                fmt::format("Native load Fail, error Code = {0},error message = {1}", code, message));
        });
}

void NativeAD::ShowNativeAd(int x, int y) {
    // Null entries go first, so that a list holding nothing else counts as empty.
    std::erase(nativeAds, nullptr);
    if (nativeAds.empty()) {
        LoadNativeAd();
        Log::Print("nothing can be show");
        return;
    }
    RemoveShown();
    showAd = nativeAds.front();
    nativeAds.erase(nativeAds.begin());
    engine::Handle<NativeAD> self(this);
    // Weak, because the callbacks are stored in the advertisement itself and a shared pointer
    // there would keep it alive for good.
    std::weak_ptr<SdkNativeAd> weak = showAd;
    showAd->onClose = [self, weak] {
        if (!self) return;
        // A close from an advertisement that has since been replaced must not remove the current
        // one.
        if (auto ad = weak.lock(); ad && ad == self->showAd) self->RemoveShown();
    };
    showAd->onRenderSuccess = [weak, x, y](int w, int h) {
        if (auto ad = weak.lock()) {
            // The height is known only after rendering: with y = 1200 and h = 410 the top edge
            // goes to 790.
            ad->ShowAt(x, y - h);
            Log::Print(fmt::format("Native ad shown, width = {}, height = {}", w, h));
        }
    };
    showAd->onRenderFail = [](int code, const std::string& message) {
        Log::PrintErr(
            fmt::format("Native ad Render Fail, error code = {0}, error message = {1}", code, message));
    };
    // Comes after the handlers are set, so even an immediate result reaches them.
    showAd->Render();
}

void NativeAD::DisPose() {
    if (GameRoot::Exists() && GameRoot::Instance()->configMgr.nativeAd) LoadNativeAd();
}

void NativeAD::OnDestroy() {
    RemoveShown();
    if (nativeLoader) nativeLoader->Dispose();
    nativeLoader.reset();
    nativeAds.clear();
}
