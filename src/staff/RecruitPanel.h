#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Game/Model/KeyValue.h"
#include "core/GameRules.h"
#include "staff/WorkerMgr.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class ClipAnimator;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class WorkerDrawItem;

// Recruitment: a free single draw every 15 minutes (the cool-down is a stamp in the save, so it runs
// while the game is closed) and a five-fold draw for a rewarded video; the draws are the staff rules
// (WorkerMgr). The draw is granted first; the rabbit shuffle ("tuzi") and the cards flying in
// ("kaipaifeichu") only show it.
class RecruitPanel : public UIBase {
public:
    static constexpr int32_t kSingleDrawCd = WorkerMgr::kFreeDrawCd;
    static constexpr int32_t kRecruitSoft = GameRules::Gate::kStaff;  // happiness that opens recruitment
    static constexpr int32_t kMutiTimes = 5;
    static constexpr const char* kMutiAdPos = "五连招募";
    static constexpr const char* kMutiAdPosType = "功能";
    // Recruitment is open (happiness 28) and its free single draw is off its cool-down: the red dot
    // of the recruit button on the production screen.
    static bool FreeDrawReady();

    int32_t singleDrawCdTime = 0;
    bool isSingleDrawCd = false;
    int32_t drawSingleResult = 0;
    std::vector<KeyValue> drawMutilResult;
    int32_t popTag = 0;  // 1 single reveal, 2 five-fold reveal
    float danmuSpeed = 120;

    engine::GameObject* recuitAniNode = nullptr;
    engine::ClipAnimator* recuitAni = nullptr;
    engine::GameObject* singleView = nullptr;
    WorkerDrawItem* singleCard = nullptr;
    engine::GameObject* singleFlyNode = nullptr;
    engine::ClipAnimator* singleFly = nullptr;
    engine::GameObject* singleHighlight = nullptr;
    engine::GameObject* singleCloseBtn = nullptr;
    engine::GameObject* mutiView = nullptr;
    std::array<WorkerDrawItem*, kMutiTimes> mutiCards{};
    std::array<engine::GameObject*, kMutiTimes> mutiFlyNodes{};
    std::array<engine::ClipAnimator*, kMutiTimes> mutiFlys{};
    engine::GameObject* mutiCloseBtn = nullptr;
    engine::GameObject* helpNode = nullptr;
    std::vector<engine::RectTransform*> danmuList;
    engine::Text* singleBtnText = nullptr;
    engine::Image* singleBtnImg = nullptr;
    engine::Text* cdText = nullptr;
    engine::Text* remainText = nullptr;

    void OnEnter() override;
    void OnExit() override;
    void OnResume() override;
    bool OnBack() override;

    void SingleBtnClick();
    void MutiBtnClick();
    // The five-fold draw once its video has been watched.
    void MutiDraw();

    std::vector<std::string> SampleNames() const override;
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void StartCountDown();
    void CountDown();
    void ShowRemain();
    void PlayRecruit();
    void OnRecruitComplete();
    void OnSingleFlyComplete();
    void OnLastMutiFlyComplete();
    void CloseSingle();
};
