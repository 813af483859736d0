#pragma once
#include <cstdint>
#include <string>

#include "ui/UIBase.h"

namespace engine {
class Button;
class ClipAnimator;
class GameObject;
class Image;
class Text;
}  // namespace engine

// The overlay of the production screen: entry buttons with their happiness gates and badges, the
// quick-production button with its countdown, the random-event button, and the dishes that fly to
// the warehouse when a line is collected.
class CreatPanel : public UIBase {
public:
    int relaxEventId = 0;
    engine::GameObject* orderRedHotObj = nullptr;
    engine::GameObject* recuritRedhot = nullptr;
    engine::GameObject* signRedHot = nullptr;
    engine::GameObject* zhuanpanRedHot = nullptr;
    engine::GameObject* saveBankRedHot = nullptr;
    engine::GameObject* maxOrderRedHot = nullptr;
    engine::GameObject* quickCreatBtn = nullptr;
    int32_t quickCreatTimeCd = 120;
    engine::GameObject* quickCreatBtn_ableNode = nullptr;
    engine::Text* quickCreatBtn_showCdText = nullptr;
    engine::GameObject* relaxEventBtn = nullptr;
    engine::Text* relaxEventBtnText = nullptr;
    engine::Image* relaxEventBtnImage = nullptr;
    engine::Text* relaxEventCdText = nullptr;
    engine::Button* recuritBtn = nullptr;
    engine::Button* orderBtn = nullptr;
    engine::Button* skillBtn = nullptr;
    engine::ClipAnimator* unlock_recuritSpin = nullptr;
    engine::ClipAnimator* spin_shanzhazhi = nullptr;
    engine::ClipAnimator* spin_kaoya = nullptr;
    engine::ClipAnimator* spin_baomihua = nullptr;

    void OnEnter() override;
    void OnResume() override;

    void orderBtnClick();
    void RecruitBtnClick();
    void QuickBtnClick();
    void sevenSignBtnClick();
    void ZhuanpanBtnClick();
    void SaveBankBtnClick();
    void RelaxEventBtnClick();

    void CheckOrderRedHot();
    void CheckMaxOrderRedHot();
    void CheckSignRedHot();
    void CheckZhuanpanRedHot();
    void CheckSaveBankRedHot();
    void CheckRecuriRedHot();
    void CheckShowQuickCreat();

    void PlayReward(int lineType);
    void TriggerRelaxEventById(int eventId);
    void OverRelaxTriggerEvent();
    void RefreshAdFuncState();
    void OverRelaxCd();
    // Plays the recruitment unlock (the overlay goes when it ends).
    void PlayRecruitUnlock();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BecameVisible();
    void OpenPanel(const std::string& name);
    bool Gate(int soft, int gate);
    engine::GameObject* recruitLock_ = nullptr;
    engine::GameObject* maxOrderBtn_ = nullptr;
    bool started_ = false;
    int secondListener_ = 0, eventListener_ = 0, saveBankListener_ = 0, badgesListener_ = 0;
};
