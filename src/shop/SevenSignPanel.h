#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/UIBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// One day's cell of the sign-in.
struct SevenSignItem {
    int32_t day = 0;  // 1 ... 7
    engine::GameObject *today = nullptr, *signedMark = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* num = nullptr;
    void HasGet();      // the signed marker
    void CurGetDay();   // today's cell, ready to sign
    void SetDeafult();  // plain
    void Sign();        // signed just now
};

// The seven-day sign-in: one day a calendar day, seven fixed prizes in turn.
class SevenSignPanel : public UIBase {
public:
    std::array<SevenSignItem, 7> items;
    engine::Button *operateBtn = nullptr, *closeBtn = nullptr;
    engine::Text* operateText = nullptr;

    void OnEnter() override;
    void OperateBtnClick();
    bool OnBack() override;

    std::vector<std::string> SampleNames() const override { return {"", "Day4Ready", "AllSigned"}; }
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;

private:
    void Show(int32_t signedDays, bool canSign);
    void GetReward(int32_t day);
};
