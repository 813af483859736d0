#pragma once
#include <map>
#include <string>

#include "services/AudioSource.h"
#include "base/MonoSingleton.h"

// Background music on one looping channel and one-shot sound effects, both by clip name. The music
// volume follows the player's music switch; every effect checks the effects switch when it plays.
class AudioMgr : public MonoSingleton<AudioMgr> {
public:
    static inline const std::string BtnClick = "BtnClick";
    static inline const std::string Gold = "gold";
    static inline const std::string UnlockSkill = "unlockSkill";
    static inline const std::string Get = "get";
    static inline const std::string UpCreatLine = "UpCreatLine";
    static inline const std::string OverTask = "OverTask";
    static inline const std::string UpRelax = "UpRelax";
    static inline const std::string CreatingBgm = "CreatingBgm";
    static inline const std::string Tips = "Tips";
    static inline const std::string GetCreatObj = "GetCreatObj";
    static inline const std::string Diamond = "diamond";
    static inline const std::string Soft = "Soft";
    static inline const std::string RelaxBgm = "RelaxBgm";
    static inline const std::string DrawCardFanzhao = "DrawCardFanzhao";
    static inline const std::string DrawCardGet = "DrawCardGet";
    static inline const std::string STAFF_UP = "staff_up";
    static inline const std::string PickupFood = "PickupFood";
    static inline const std::string MergeFpx = "mergeFpx";
    static inline const std::string Max_caishui = "Max_caishui";
    static inline const std::string Zhuanpan = "zhuanpan";
    // One step of the shop draw's highlight.
    static inline const std::string ZhuanpanTick = "zhuanpanTick";

    AudioSource* audiosource = nullptr;
    // Clip name → resource path ("Audio/" + name), filled on first use.
    std::map<std::string, std::string> audioDic;

    void PlayBgm(const std::string& name);
    void RefreshBgm();
    void StopBgm();
    void PlaySfx(const std::string& name);
    // All game sound held (music where it is, no effects), as while an advertisement plays.
    void SetPaused(bool paused);
    bool Paused() const;

protected:
    void Awake() override;

private:
    const std::string& LoadClip(const std::string& name);
};
