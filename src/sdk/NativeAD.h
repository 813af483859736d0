#pragma once
#include <memory>
#include <vector>

#include "base/MonoSingleton.h"
#include "sdk/SdkBackend.h"

// Loads and places one native advertisement (the shop's frame shows it).
class NativeAD : public MonoSingleton<NativeAD> {
public:
    std::unique_ptr<SdkNativeLoader> nativeLoader;
    std::vector<std::shared_ptr<SdkNativeAd>> nativeAds;  // loaded, not yet shown
    std::shared_ptr<SdkNativeAd> showAd;                  // the one on screen
    int width = 0, height = 0;                            // requested size, pixels
    float rate = 1;                                       // screen width / 750

    static constexpr const char* kSlotId = "102145643";

    // Drops the shown advertisement and the old loader, then asks for one advertisement.
    void LoadNativeAd();
    // Shows a loaded advertisement with its bottom-left corner at (x, y) in screen pixels (y down);
    // without one a new load starts.
    void ShowNativeAd(int x, int y);
    // Takes the shown advertisement away (by loading the next one) when native ads are on.
    void DisPose();

protected:
    void OnDestroy() override;

private:
    void RemoveShown();
};
