/*
 * Runs the recruitment screen: it asks WorkerMgr for the draws, plays their reveal and counts down
 * to the next free one. A draw fills its cards and sets popTag before the shuffle starts. The end
 * of the shuffle opens the view that popTag names and starts the fly-in, and the end of the fly-in
 * shows the cards and the close button. The countdown is a local copy of the seconds WorkerMgr
 * reports, read again on entry, on resume and after a single draw.
 */
#include "staff/RecruitPanel.h"

#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameControl.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "staff/WorkerDrawItem.h"
#include "staff/WorkerMgr.h"
#include "tasks/GuideMgr.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"

namespace {
constexpr const char* kRecruitAnim = "tuzi";
constexpr const char* kFlyAnim = "kaipaifeichu";
constexpr float kDanmuEdge = 500;

// Returns a shared empty record for an unknown id, so callers can take the reference without a
// null check.
const WorkerUseData& UseData(int32_t id) {
    static const WorkerUseData none;
    const WorkerUseData* use = WorkerMgr::Instance()->GetUseData(id);
    return use ? *use : none;
}
}  // namespace

void RecruitPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    recuitAniNode = bind.Object("RecuitAni");
    recuitAni = bind.Get<engine::ClipAnimator>("RecuitAni/Spine");
    singleView = bind.Object("SingleView");
    // The cards are instances of the card template; their component joins them here.
    auto card = [&bind](const std::string& path) {
        return bind.Object(path)->AddComponent<WorkerDrawItem>();
    };
    singleCard = card("SingleView/Card");
    singleFlyNode = bind.Object("SingleView/Fly");
    singleFly = bind.Get<engine::ClipAnimator>("SingleView/Fly/Ani");
    singleHighlight = bind.Object("SingleView/Highlight");
    singleCloseBtn = bind.Object("SingleView/CloseBtn");
    mutiView = bind.Object("MutiView");
    for (int i = 0; i < kMutiTimes; ++i) {
        const std::string n = std::to_string(i);
        mutiCards[i] = card("MutiView/Card" + n);
        mutiFlyNodes[i] = bind.Object("MutiView/Fly" + n);
        mutiFlys[i] = bind.Get<engine::ClipAnimator>("MutiView/Fly" + n + "/Ani");
    }
    mutiCloseBtn = bind.Object("MutiView/CloseBtn");
    helpNode = bind.Object("HelpNode");
    // The lines are numbered from 0 without gaps: the first missing number ends the search, and a
    // line after a gap would not scroll.
    for (int i = 0;; ++i) {
        auto* line = bind.TryGet<engine::RectTransform>("RecuitAni/Danmu/Line" + std::to_string(i));
        if (!line) break;
        danmuList.push_back(line);
    }
    singleBtnText = bind.Get<engine::Text>("Window/SingleBtn/Text");
    singleBtnImg = bind.Get<engine::Image>("Window/SingleBtn");
    cdText = bind.Get<engine::Text>("Window/CdText");
    remainText = bind.Get<engine::Text>("Window/RemainText");

    OnClick(bind.Get<engine::Button>("Window/SingleBtn"), [this] { SingleBtnClick(); });
    OnClick(bind.Get<engine::Button>("Window/MutiBtn"), [this] { MutiBtnClick(); });
    OnClick(bind.Get<engine::Button>("SingleView/CloseBtn"), [this] { CloseSingle(); });
    OnClick(bind.Get<engine::Button>("MutiView/CloseBtn"), [this] { mutiView->SetActive(false); });
    OnClick(bind.Get<engine::Button>("Window/HelpBtn"), [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        helpNode->SetActive(true);
    });
    OnClick(bind.Get<engine::Button>("HelpNode/CloseBtn"), [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        helpNode->SetActive(false);
    });
    OnClick(bind.Get<engine::Button>("Window/StaffBtn"), [] { GameControl::Instance()->WorkerBtnClick(); });
    OnClick(bind.Get<engine::Button>("Window/CloseBtn"), [this] { UIManager::Instance()->CloseUI(this); });

    // Each reveal listener compares the animation's name, so another clip ending on the same
    // animator does not move the reveal on.
    recuitAni->Complete.AddListener([this](const engine::TrackEntry& e) {
        if (e.animation == kRecruitAnim) OnRecruitComplete();
    });
    singleFly->Complete.AddListener([this](const engine::TrackEntry& e) {
        if (e.animation == kFlyAnim) OnSingleFlyComplete();
    });
    // The fly-ins start together with the same clip, so the last one's end stands for all five.
    // Listening to each would finish the reveal five times.
    mutiFlys[kMutiTimes - 1]->Complete.AddListener([this](const engine::TrackEntry& e) {
        if (e.animation == kFlyAnim) OnLastMutiFlyComplete();
    });
}

bool RecruitPanel::FreeDrawReady() {
    return WorkerMgr::FreeDrawReady();
}

void RecruitPanel::OnEnter() {
    UIBase::OnEnter();
    SDKMgr::Instance()->FuncBtnClick("Staff");
    StartCountDown();
    ShowRemain();
    SDKMgr::Instance()->adBtnShow(kMutiAdPos, kMutiAdPosType);
    // The tutorial step is read when the delayed call fires, not when the panel opens.
    Invoke("GuideCheck", 0.1f, [] {
        if (GameRoot::Instance()->localData().guideStep == 35) GuideMgr::Instance()->GuideStep36();
    });
}

// A tip or the video over the panel leaves it shown: the countdown runs on under them, and coming
// back to the front starts it again from the save's stamp.
void RecruitPanel::OnResume() {
    UIBase::OnResume();
    StartCountDown();
}

void RecruitPanel::OnExit() {
    CancelInvoke("CountDown");
    UIBase::OnExit();
}

void RecruitPanel::StartCountDown() {
    // CountDown subtracts before it shows. With 2 seconds left, the call made at once shows 1, the
    // next shows 0 a second later, and the third clears the caption and isSingleDrawCd, 2 seconds
    // after the start.
    singleDrawCdTime = static_cast<int32_t>(WorkerMgr::FreeDrawSecondsLeft());
    isSingleDrawCd = singleDrawCdTime > 0;
    // The old repeat goes first, so a restart on resume or after a draw does not leave two of them
    // counting the same field down.
    CancelInvoke("CountDown");
    // The first step runs at once, so the caption is right on the first frame.
    CountDown();
    InvokeRepeating("CountDown", 1, 1, [this] { CountDown(); });
}

bool RecruitPanel::OnBack() {
    UIManager::Instance()->CloseUI(this);
    return true;
}

void RecruitPanel::CountDown() {
    if (singleDrawCdTime > 0) {
        --singleDrawCdTime;
        singleBtnText->SetText("");
        ResourcesManager::Instance()->SetSprite(singleBtnImg, "ui_btn_disabled");
        cdText->SetText("倒计时:" + NumberUtil::UpdateTime(singleDrawCdTime));
    } else {
        singleBtnText->SetText("招募1次");
        ResourcesManager::Instance()->SetSprite(singleBtnImg, "ui_btn_confirm");
        cdText->SetText("");
        isSingleDrawCd = false;
    }
}

void RecruitPanel::ShowRemain() {
    // Derived from the saved draw count, so it has to be called after the draw, as both draw paths
    // do.
    const int32_t left = WorkerMgr::kPityDraws - GameRoot::Instance()->localData().workerRecuTimes;
    remainText->SetText("再招募<color=#ef5a40><b>" + std::to_string(left) + "</b></color>次必得UR员工");
}

void RecruitPanel::SingleBtnClick() {
    bool isNew = false;
    // While the local cool-down flag is set, DrawFree is not called at all. Otherwise its own
    // answer decides, and a refusal ends here with the cards and popTag untouched.
    if (isSingleDrawCd || !WorkerMgr::Instance()->DrawFree(drawSingleResult, isNew)) {
        TipsPanel::Show("人事经理离开了，过一会再来吧。");
        return;
    }
    // OnRecruitComplete opens the single view without hiding its card, so the card is hidden here
    // and stays so until the fly-in ends.
    singleCard->gameObject()->SetActive(false);
    singleCard->SetGetCardData(UseData(drawSingleResult), isNew ? 1 : 0);
    popTag = 1;
    PlayRecruit();
    ShowRemain();
    StartCountDown();
}

void RecruitPanel::MutiBtnClick() {
    SDKMgr::Instance()->adBtnClick(kMutiAdPos, kMutiAdPosType);
    // The reward callback may come after the panel is gone. The handle then gives null and no draw
    // is made.
    engine::Handle<RecruitPanel> self(this);
    SDKMgr::Instance()->PlayRewardAd([self] {
        if (RecruitPanel* p = self.get()) p->MutiDraw();
    });
}

void RecruitPanel::MutiDraw() {
    drawMutilResult = WorkerMgr::Instance()->GetMutilWorker(kMutiTimes);
    // Stops at the shorter of the two lists, so a result of another length cannot run past either.
    // The key is the staff id, and the value goes in where the single draw passes 1 for a new
    // member and 0 otherwise.
    for (size_t i = 0; i < mutiCards.size() && i < drawMutilResult.size(); ++i)
        mutiCards[i]->SetGetCardData(UseData(drawMutilResult[i].key), drawMutilResult[i].value);
    popTag = 2;
    PlayRecruit();
    ShowRemain();
}

void RecruitPanel::PlayRecruit() {
    recuitAniNode->SetActive(true);
    // Old tracks are dropped so the shuffle starts afresh. It must not loop, as its end is what
    // drives the next step.
    recuitAni->ClearTracks();
    recuitAni->SetAnimation(0, kRecruitAnim, false);
    AudioMgr::Instance()->PlaySfx(AudioMgr::DrawCardFanzhao);
}

void RecruitPanel::OnRecruitComplete() {
    // Both close buttons stay hidden until a fly-in ends, so a result view cannot be closed by its
    // button in the middle of the reveal.
    singleCloseBtn->SetActive(false);
    mutiCloseBtn->SetActive(false);
    if (popTag == 1) {
        singleHighlight->SetActive(false);
        singleFlyNode->SetActive(true);
        singleFly->SetAnimation(0, kFlyAnim, false);
        singleView->SetActive(true);
    } else {
        for (int i = 0; i < kMutiTimes; ++i) {
            mutiCards[i]->gameObject()->SetActive(false);
            mutiFlyNodes[i]->SetActive(true);
            mutiFlys[i]->SetAnimation(0, kFlyAnim, false);
        }
        mutiView->SetActive(true);
    }
    // Hiding this node also stops the scrolling lines, since Update checks whether it is active.
    recuitAniNode->SetActive(false);
    AudioMgr::Instance()->PlaySfx(AudioMgr::DrawCardGet);
}

void RecruitPanel::OnSingleFlyComplete() {
    // The top rank gets the highlight behind its card.
    singleHighlight->SetActive(singleCard->cardData.rank == "UR");
    singleCard->gameObject()->SetActive(true);
    singleFlyNode->SetActive(false);
    singleCloseBtn->SetActive(true);
    // The tutorial's draw: the result's close button is the way on.
    if (GameRoot::Instance()->localData().guideStep == 36) GuideMgr::Instance()->GuideGoGet(singleCloseBtn);
}

void RecruitPanel::OnLastMutiFlyComplete() {
    // Swaps all five fly-in effects for the cards that were filled back in MutiDraw.
    for (int i = 0; i < kMutiTimes; ++i) {
        mutiCards[i]->gameObject()->SetActive(true);
        mutiFlyNodes[i]->SetActive(false);
    }
    mutiCloseBtn->SetActive(true);
}

void RecruitPanel::CloseSingle() {
    singleView->SetActive(false);
    // Step 36 is also the one at which OnSingleFlyComplete points the tutorial at this button, so
    // closing the card carries the tutorial on.
    if (GameRoot::Instance()->localData().guideStep == 36) GuideMgr::Instance()->GuideStep38();
}

void RecruitPanel::Update() {
    if (!recuitAniNode || !recuitAniNode->activeInHierarchy()) return;
    const float step = danmuSpeed * engine::Time::deltaTime;
    // Lines run left and wrap from -500 to 500, tested before the move. At speed 120 and 60 frames
    // a second the step is 2: a line at -500 goes to -502, and on the next frame it is put at 500
    // and moved to 498.
    for (engine::RectTransform* line : danmuList) {
        engine::Vector2 p = line->anchoredPosition();
        if (p.x < -kDanmuEdge) p.x = kDanmuEdge;
        p.x -= step;
        line->SetAnchoredPosition(p);
    }
}

std::vector<std::string> RecruitPanel::SampleNames() const {
    return {"", "CoolDown", "Reveal", "Five"};
}

// The samples work on the live save data. "CoolDown" puts the last draw 300 seconds back, which
// leaves about 600 of a fifteen-minute wait. "Reveal" takes the normal single draw and is refused
// during a cool-down, while "Five" draws without the video.
bool RecruitPanel::ShowSample(const std::string& name) {
    LocalData& r = GameRoot::Instance()->localData();
    if (name.empty()) return true;
    if (name == "CoolDown") {
        r.lastSingleDrawCardTime = NumberUtil::GetCurTimeSeconds() - 300;
        OnEnter();
        return true;
    }
    if (name == "Reveal") {
        SingleBtnClick();
        return true;
    }
    if (name == "Five") {
        MutiDraw();
        return true;
    }
    return false;
}
