#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/UIBase.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// The local SDK's rewarded video: a full-screen advertisement of our own, labelled as a local
// stand-in, promoting one of the game's features for a few seconds. Watched to the end and then
// closed, it reports success once; closed before the end it reports failure.
class LocalAdPanel : public UIBase {
public:
    struct Promotion {
        std::string sprite, title, body;
    };
    static const std::vector<Promotion>& Promotions();
    static constexpr float kSeconds = 5;

    engine::Text* countdownText = nullptr;
    engine::Text* titleText = nullptr;
    engine::Text* bodyText = nullptr;
    engine::Text* hintText = nullptr;
    engine::Image* artImg = nullptr;
    engine::Image* progressFill = nullptr;
    engine::Button* closeBtn = nullptr;
    engine::Button* doneBtn = nullptr;

    // Starts one advertisement; `finished(watched)` runs once, when the player closes it.
    void Play(size_t promotion, std::function<void(bool watched)> finished);
    bool watched() const { return remaining_ <= 0; }
    float remaining() const { return remaining_; }

    void OnEnter() override;
    bool OnBack() override;
    // "" the advertisement as it starts; "Done" watched to the end.
    std::vector<std::string> SampleNames() const override { return {"", "Done"}; }
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowPromotion(size_t index);
    void ShowRemaining();
    void Finish();

    float remaining_ = kSeconds;
    int shownSeconds_ = -1;
    bool playing_ = false;
    std::function<void(bool)> finished_;
};
