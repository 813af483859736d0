/*
 * Runs the scripted tutorial as numbered steps, with the current number kept in the save as
 * guideStep. A step records its number through Enter and then puts text, a picture, a highlight or
 * a hand on the overlay. Some steps lead on through a callback of their own; others wait for a
 * call to GuideStep or for CreatShown, which picks the step when the production view appears.
 * Later chapters begin from decoration upgrades, when soft and guideStep both match a row of
 * kTriggers. The stand-alone prompts at the end share the overlay but leave guideStep alone.
 */
#include "tasks/GuideMgr.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "core/GameRoot.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"
#include "save/DataObject.h"
#include "sdk/SDKMgr.h"

namespace {

LocalData& Record() {
    return GameRoot::Instance()->localData();
}

bool GuideOn() {
    return GameRoot::Instance()->configMgr.guide;
}

// "a/b" gives a and b, an empty path gives no parts, and a trailing slash adds none. The parts are
// views into the caller's text, which has to stay alive while they are used.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

bool NameMatches(const engine::GameObject* go, std::string_view name) {
    const std::string& n = go->name;
    // 7 is the length of "(Clone)". The exact size test keeps longer names out: for "Deco1" it
    // accepts "Deco1(Clone)" with 12 characters but not "Deco10(Clone)" with 13.
    return n == name || (n.size() == name.size() + 7 && n.starts_with(name) && n.ends_with("(Clone)"));
}

// Object paths below `from`: a segment names a child (with or without "(Clone)"), "*" is the first
// active child, "**" any depth. Active objects only: the tutorial points at what the player sees.
engine::GameObject* Walk(engine::GameObject* from, const std::vector<std::string_view>& parts, size_t i) {
    // Tested at each level, so an inactive object hides whatever lies below it. A null start, as
    // for a panel that was not found, ends here too.
    if (!from || !from->activeInHierarchy()) return nullptr;
    if (i == parts.size()) return from;
    const std::string_view seg = parts[i];
    for (int c = 0; c < from->childCount(); ++c) {
        engine::GameObject* child = from->GetChild(c);
        if (seg == "**") {
            if (engine::GameObject* hit = Walk(child, parts, i + 1)) return hit;
            if (engine::GameObject* hit = Walk(child, parts, i)) return hit;
        } else if (seg == "*" || NameMatches(child, seg)) {
            // A failed branch returns to the loop, so "*" settles on the first active child that
            // also contains the rest of the path.
            if (engine::GameObject* hit = Walk(child, parts, i + 1)) return hit;
        }
    }
    return nullptr;
}

// A part of the world layer (production lines, bathhouse decorations).
engine::GameObject* WorldPart(std::string_view path) {
    engine::GameObject* hit = Walk(engine::GameObject::FindGlobal("World"), Split(path), 0);
    if (!hit) Log::PrintErr("新手引导找不到目标: World/" + std::string(path));
    return hit;
}

constexpr std::string_view kFirstDecoration = "relaxBase/**/Items/Deco1";
constexpr std::string_view kLine1 = "creatBase/CreatScene/order1";
constexpr std::string_view kLine2Lock = "creatBase/CreatScene/unlock1";
constexpr std::string_view kMaxOrderBtn = "creatBase/CreatScene/maxOrderBtn";
constexpr std::string_view kBossOrderBtn = "creatBase/CreatScene/bossOrderBtn";
// Spelled with (Clone), unlike the paths above, because GuideStep47 looks it up with Find and not
// with Walk, which accepts the bare name.
constexpr std::string_view kOutFoodOrderBtn = "creatBase/CreatScene(Clone)/outFoodOrderBtn";
constexpr int kPointDistance = 150;

// The first decoration's tap area: its level badge once it is built, else its build sign. Chosen by
// the saved level, so a step entered while an upgrade still animates points where the tap will be.
engine::GameObject* FirstDecoration() {
    engine::GameObject* deco = WorldPart(kFirstDecoration);
    if (!deco) return nullptr;
    engine::GameObject* map = deco->parent() ? deco->parent()->parent() : nullptr;
    int32_t mapId = 1;
    // 8 is the length of "relaxMap", and atoi stops at the first non-digit, so "relaxMap2(Clone)"
    // gives 2. With any other name the map stays 1.
    if (map && map->name.starts_with("relaxMap")) mapId = std::atoi(map->name.c_str() + 8);
    const auto& levels = Record().relaxationData.levelData;
    auto it = levels.find(mapId);
    const bool built = it != levels.end() && !it->second.empty() && it->second[0] >= 1;
    if (engine::GameObject* go = deco->Find(built ? "BenefitObj" : "UnlockObj")) return go;
    return deco;
}

}  // namespace

void GuideMgr::Awake() {
    creatShownListener_ = SceneRoot::Instance()->creatShown.AddListener([] {
        if (GuideMgr::Exists()) GuideMgr::Instance()->CreatShown();
    });
    // The pool prompt looks 0.1 s after the bathhouse screen comes up, once the screen has settled.
    relaxShownListener_ = SceneRoot::Instance()->relaxationShown.AddListener([] {
        if (!GuideMgr::Exists()) return;
        // Existence is asked again inside the delayed call, since the manager can go away during
        // the wait.
        GuideMgr::Instance()->Invoke("guideGetDiamond", 0.1f, [] {
            if (GuideMgr::Exists()) GuideMgr::Instance()->GuideGetDiamond();
        });
    });
}

int32_t GuideMgr::Step() const {
    return Record().guideStep;
}

bool GuideMgr::PanelOpen() const {
    return overlay.shown();
}

void GuideMgr::ShowPanel() {
    overlay.open();
}

void GuideMgr::ShowLockNode() {
    overlay.open();
    overlay.lockNode(true);
}

void GuideMgr::HideLockNode() {
    overlay.lockNode(false);
}

void GuideMgr::CloseGuide() {
    if (!PanelOpen()) return;
    overlay.close();
}

engine::GameObject* GuideMgr::Part(const std::string& panel, std::string_view path) {
    engine::GameObject* hit = Walk(overlay.panel(panel), Split(path), 0);
    if (!hit) Log::PrintErr("新手引导找不到目标: " + panel + "/" + std::string(path));
    return hit;
}

// An unfinished chapter is not replayed: its step moves to the closing value in the table. A save
// at step 10 becomes 18, and the trigger {4, 18} can then start the next chapter. Step 0 starts
// the introduction, and numbers from 50 up match no range and stay as they are.
void GuideMgr::CheckGuide() {
    LocalData& d = Record();
    if (d.guideStep == 0) return GuideStep1();
    struct Chapter {
        int32_t from, to, last;
    };
    static constexpr Chapter kChapters[] = {{1, 18, 18},  {19, 20, 20}, {21, 23, 23}, {24, 34, 34},
                                            {35, 43, 43}, {44, 46, 46}, {47, 49, 53}};
    for (const Chapter& c : kChapters)
        if (d.guideStep >= c.from && d.guideStep <= c.to) {
            d.guideStep = c.last;
            GameRoot::Instance()->SaveData();
            return;
        }
    if (d.guideStep < 0) {
        // No step has a number below zero: an edited save does not strand the tutorial.
        Log::PrintErr("新手引导步骤无效: " + std::to_string(d.guideStep));
        SkipGuide();
    }
}

void GuideMgr::SkipGuide() {
    CloseGuide();
    Record().guideStep = kDone;
    GameRoot::Instance()->SaveData();
}

// The number is saved before the overlay opens, so CheckGuide sees it after a quit in mid-step.
// CreatShown and TriggerNow compare the same number, so a step that did not call Enter would break
// the chain. The analytics text goes to the SDK, not to the screen.
void GuideMgr::Enter(int32_t step, const std::string& analytics) {
    Record().guideStep = step;
    GameRoot::Instance()->SaveData();
    SDKMgr::Instance()->guide(step, analytics);
    overlay.open();
}

// A step's line in the top or bottom box with its highlight.
void GuideMgr::Say(int32_t step, const std::string& analytics, const std::string& text, bool top,
                   engine::GameObject* target) {
    // Enter opens the overlay that Line and Force work on, so it goes first. The target was looked
    // up even earlier, as an argument of the call, before the step was saved.
    Enter(step, analytics);
    Line(text, top);
    Force(target);
}

void GuideMgr::Line(const std::string& text, bool top, bool next, std::function<void()> onNext) {
    overlay.line(text, top, next, std::move(onNext));
}

void GuideMgr::Force(engine::GameObject* target) {
    overlay.highlight(target);
}

void GuideMgr::OpenCreatView() {
    SceneRoot::Instance()->ShowCreat();
}

// ---- the introduction: the bathhouse, the first dish and the first order ----

void GuideMgr::GuideStep1() {
    Enter(1, "对话:哇，这就是Boss投资的澡堂，看来我们需要好好收拾一下了。");
    Line("哇，这就是Boss投资的澡堂，看来我们需要好好收拾一下了。", true, true,
         [] { GuideMgr::Instance()->GuideStep2(); });
}

// Points at the build sign while the decoration is unbuilt. GuideStep5 makes the same lookup and
// gets the level badge once the saved level is 1 or more.
void GuideMgr::GuideStep2() {
    Enter(2, "这也太脏了，赶紧收拾一下吧。");
    Line("这也太脏了，赶紧收拾一下吧。", false);
    engine::GameObject* deco = FirstDecoration();
    Force(deco);
    overlay.hand(deco);
}

void GuideMgr::GuideStep3() {
    Enter(3, "图片引导，升级不同的澡堂装饰");
    overlay.picture(1, true, false, {});
    engine::GameObject* btn = Part("RelaxationUpLevelPanel", "Window/UpLevelBtn");
    Force(btn);
    overlay.pointHand(btn, "");
}

void GuideMgr::GuideStep4() {
    Enter(4, "努力提升愉悦度，就能解锁更多的地方");
    overlay.picture(2, false, true, [] { GuideMgr::Instance()->GuideStep5(); });
}

void GuideMgr::GuideStep5() {
    Enter(5, "再升一级会是啥样呢？");
    Line("再升一级会是啥样呢？", false);
    engine::GameObject* deco = FirstDecoration();
    Force(deco);
    overlay.hand(deco);
}

void GuideMgr::GuideStep6() {
    CloseGuide();
    Enter(6, "引导点击“升级”按钮");
    engine::GameObject* btn = Part("RelaxationUpLevelPanel", "Window/UpLevelBtn");
    Force(btn);
    overlay.pointHand(btn, "");
}

// Has no callback to lead on; CreatShown turns step 7 into GuideStep8 when the production view
// appears.
void GuideMgr::GuideStep7() {
    Say(7, "糟糕，没钱了，我们赶紧去赚钱吧", "糟糕，没钱了，我们赶紧去赚钱吧。", true,
        Part("BottomPanel", "Bar/creatBtn"));
}

void GuideMgr::GuideStep8() {
    Enter(8, "我们快去看看客人们都需要些什么？");
    Line("我们快去看看客人们都需要些什么？", true);
    engine::GameObject* btn = Part("CreatPanel", "Right/orderBtn");
    Force(btn);
    overlay.hand(btn);
}

// The whole row is lit while the hand points at the button in it. The two paths are resolved
// separately, and the second needs a row with an active goBtn. From step 9, CreatShown leads to
// GuideStep10.
void GuideMgr::GuideStep9() {
    Enter(9, "点击去完成，去生产线制作食品。");
    Line("点击去完成，去生产线制作食品。", false);
    engine::GameObject* row = Part("OrderPanel", "Window/List/content/*");
    Force(row);
    overlay.hand(Part("OrderPanel", "Window/List/content/*/moveNode/goBtn"));
}

void GuideMgr::GuideStep10() {
    Say(10, "选择生产线，生产对应的食品。", "选择生产线，生产对应的食品。", true, WorldPart(kLine1));
}

void GuideMgr::GuideStep11() {
    Say(11, "点击食品，开始生产。", "点击食品，开始生产。", true,
        Part("Creat_SelectPanel", "Window/Dishes/Grid/*"));
}

// Shows neither line nor highlight; the blocker alone covers the wait for the dish. It is set last
// because the overlay has just been closed and is reopened by Enter.
void GuideMgr::GuideStep12() {
    CloseGuide();
    Enter(12, "等待生产完成");
    overlay.lockNode(true);
}

void GuideMgr::GuideStep13() {
    Enter(13, "暴打渣兔已做好了，点击收货。");
    Line("暴打渣兔已做好了，点击收货。", true);
    // The seat's collect button, which covers the finished seat.
    engine::GameObject* seat = Part("Creat_SelectPanel", "Window/Seats/List/*");
    // The collect button counts only when it is active; otherwise the seat is lit instead, and
    // without a seat Force receives null.
    engine::GameObject* collect = seat ? seat->Find("overNode") : nullptr;
    Force(collect && collect->activeInHierarchy() ? collect : seat);
}

void GuideMgr::GuideStep14() {
    CloseGuide();
    Enter(14, "点击之后引导点击“关闭”按钮");
    Force(Part("Creat_SelectPanel", "Window/CloseBtn"));
}

void GuideMgr::GuideStep15() {
    Enter(15, "再次进入订单，交付食物，领取金币奖励。");
    Line("再次进入订单,<color=red>交付食物，领取金币奖励。</color>", true);
    engine::GameObject* btn = Part("CreatPanel", "Right/orderBtn");
    Force(btn);
    overlay.hand(btn);
}

void GuideMgr::GuideStep16() {
    CloseGuide();
    Enter(16, "进入订单弹窗，手指引导点击领取任务奖励。");
    Force(Part("OrderPanel", "Window/List/content/*"));
    overlay.hand(Part("OrderPanel", "Window/List/content/*/moveNode/overBtn"));
}

void GuideMgr::GuideStep17() {
    Enter(17, "引导关闭订单界面");
    Force(Part("OrderPanel", "Window"));
    overlay.hand(Part("OrderPanel", "Window/CloseBtn"));
}

// Closes the first chapter with its line still showing; guideStep stays 18 until happiness 4 meets
// the trigger {4, 18}.
void GuideMgr::GuideStep18() {
    Enter(18, "看来你已经学会初步的经营操作了");
    Line("看来你已经学会初步的经营操作了，接下来可以根据我留给你的经营宝典，一步步解锁更多新奇的澡堂吧。",
         true);
    Force(Part("BottomPanel", "MainTask"));
}

// ---- the second line and line upgrades ----

void GuideMgr::GuideStep19() {
    // The 4 in the text repeats the happiness value of the trigger {4, 18}, so a change to that
    // table has to reach this line too. CreatShown goes on to GuideStep20.
    Say(19, "澡堂建设会增加愉悦度",
        "澡堂建设会增加愉悦度，当前的愉悦度已经到达4点了，生产线发生了一些变化，我们过去看看吧。", true,
        Part("BottomPanel", "Bar/creatBtn"));
}

void GuideMgr::GuideStep20() {
    Say(20, "第二轮引导结束。", "原来是可以解锁新的生产线了，让我们来解锁吧。", false, WorldPart(kLine2Lock));
}

void GuideMgr::GuideStep21() {
    Say(21, "听说生产线升级能解锁新的食材，我们赶紧去看看吧。",
        "听说生产线升级能解锁新的食材，我们赶紧去看看吧。", true, Part("BottomPanel", "Bar/creatBtn"));
}

void GuideMgr::GuideStep22() {
    Say(22, "果汁生产线飘着升级的动画，",
        "果汁生产线飘着升级的动画，看来今天要升级的就是它了，让我们点进去看看都解锁了啥食品。", true,
        WorldPart(kLine1));
}

void GuideMgr::GuideStep23() {
    Enter(23, "升级生产线，加快生产，解锁更多的食物。");
    Line("升级生产线，加快生产，解锁更多的食物。", false);
    // Lights a fixed area of 180 by 70 at the button. If the button is missing, Part has logged it
    // and the line shows without a highlight.
    if (engine::GameObject* btn = Part("Creat_SelectPanel", "Window/UpLevel/UpLevelBtn"))
        overlay.highlightArea(btn, 180, 70);
}

// ---- master-chef dishes ----

void GuideMgr::GuideStep24() {
    Say(24, "名厨制作开始引导", "快来看看，米其林大厨来了。", false, WorldPart(kMaxOrderBtn));
}

void GuideMgr::GuideStep25() {
    Enter(25, "在这里你可以随心所欲的制作出各种高级美食。");
    Line("在这里你可以随心所欲的制作出各种高级美食。", false, true,
         [] { GuideMgr::Instance()->GuideStep26(); });
}

void GuideMgr::GuideStep26() {
    CloseGuide();
    Enter(26, "点击第一个加号");
    engine::GameObject* slot = Part("MaxOrderPanel", "Window/Bowls/Wan0");
    Force(slot);
    overlay.hand(slot);
}

void GuideMgr::GuideStep27() {
    Enter(27, "点击第一个仓库里的第一个");
    engine::GameObject* dish = Part("MaxOrderPanel", "Window/cangkuNode/Foods/*");
    Force(dish);
    overlay.hand(dish);
}

void GuideMgr::GuideStep28() {
    Enter(28, "点击第二个加号");
    engine::GameObject* slot = Part("MaxOrderPanel", "Window/Bowls/Wan1");
    Force(slot);
    overlay.hand(slot);
}

void GuideMgr::GuideStep29() {
    Enter(29, "点击第二个仓库里的第一个");
    // The same path as in step 27, but searched afresh, so it gives whichever food is the first
    // active one now.
    engine::GameObject* dish = Part("MaxOrderPanel", "Window/cangkuNode/Foods/*");
    Force(dish);
    overlay.hand(dish);
}

void GuideMgr::GuideStep30() {
    Say(30, "点击制作", "备好食材，点击这里合成高级食品。", false,
        Part("MaxOrderPanel", "Window/operateBtn"));
}

void GuideMgr::GuideStep31() {
    Say(31, "哇，大厨出品必属精品，快来领取奖励吧", "哇，大厨出品必属精品，快来领取奖励吧。", true,
        Part("MaxOrderPanel", "Window/rewardNode/rewardAdBtn"));
}

void GuideMgr::GuideStep32() {
    Say(32, "在这里，还有很多创世菜品配方等着你来解锁，快来看看吧。",
        "在这里，还有很多创世菜品配方等着你来解锁，快来看看吧。", true,
        Part("MaxOrderPanel", "Window/handBookBtn"));
}

void GuideMgr::GuideStep33() {
    Enter(33, "解锁菜品的配方是未知的，需要你自己慢慢摸索哦。");
    // Two lines share step 33: the first tap swaps the text, the second moves on to step 34. A
    // quit between them leaves 33 in the save.
    Line("解锁菜品的配方是未知的，需要你自己慢慢摸索哦。", true, true, [this] {
        Line("解锁新菜品除了奖励，还有意外惊喜哦，我等着你来解锁。", true, true,
             [] { GuideMgr::Instance()->GuideStep34(); });
    });
}

// Enter records 34, the number the trigger {28, 34} waits for, and CloseGuide then takes away the
// overlay that Enter opened. GuideStep43, GuideStep46 and GuideStep49 end in the same way.
void GuideMgr::GuideStep34() {
    Enter(34, "名厨制作引导结束");
    CloseGuide();
}

// ---- staff ----

void GuideMgr::GuideStep35() {
    Say(35, "一个人忙不过来了，我得赶紧去摇人。", "一个人忙不过来了，我得赶紧去摇人。", false,
        Part("CreatPanel", "Right/recuritBtn"));
}

void GuideMgr::GuideStep36() {
    Say(36, "点一下看看你是不是欧皇。", "点一下看看你是不是欧皇。", false,
        Part("RecruitPanel", "Window/SingleBtn"));
}

void GuideMgr::GuideStep37() {
    Enter(37, "引导关闭招募");
    Force(Part("RecruitPanel", "Window/CloseBtn"));
}

void GuideMgr::GuideStep38() {
    Say(38, "恭喜老板，喜提优秀员工，我们赶紧给她安排工作吧。",
        "恭喜老板，喜提优秀员工，我们赶紧给她安排工作吧。", true, Part("RecruitPanel", "Window/StaffBtn"));
}

// Steps 39, 40 and 42 share a pattern: the first list row is lit as a whole, and the hand marks
// the button inside it that has to be pressed.
void GuideMgr::GuideStep39() {
    CloseGuide();
    Enter(39, "手指引导点击“+”，");
    Force(Part("WorkerPanel", "Window/DispatchView/Viewport/Content/*"));
    overlay.hand(Part("WorkerPanel", "Window/DispatchView/Viewport/Content/*/SelectBtn"));
}

void GuideMgr::GuideStep40() {
    Enter(40, "引导点击，选择第一个员工。");
    Force(Part("WorkerSelectPanel", "Window/List/Viewport/Content/*"));
    overlay.hand(Part("WorkerSelectPanel", "Window/List/Viewport/Content/*/SelectBtn"));
}

void GuideMgr::GuideStep41() {
    Say(41, "引导点击管理", "对员工进行升级培训，能提升技能加成。", false,
        Part("WorkerPanel", "Window/MgrTab"));
}

void GuideMgr::GuideStep42() {
    Enter(42, "引导点击升级");
    Force(Part("WorkerPanel", "Window/MgrView/Viewport/Content/*"));
    overlay.hand(Part("WorkerPanel", "Window/MgrView/Viewport/Content/*/UpLevelBtn"));
}

void GuideMgr::GuideStep43() {
    Enter(43, "员工引导结束");
    CloseGuide();
}

// ---- boss and takeaway orders ----

void GuideMgr::GuideStep44() {
    Enter(44, "好消息—Boss来订单啦！");
    Line("好消息—Boss来订单啦！", false);
    engine::GameObject* btn = WorldPart(kBossOrderBtn);
    if (btn) {
        // Badge and button are switched on here whatever their state, because the player can get
        // past the highlight only if the button reacts.
        if (engine::GameObject* badge = btn->Find("numNode")) badge->SetActive(true);
        if (auto* button = btn->GetComponent<engine::Button>()) button->SetInteractable(true);
    }
    Force(btn);
}

void GuideMgr::GuideStep45() {
    Say(45, "完成订单所需食品生产，获得Boss的高额回报。", "完成订单所需食品生产，获得Boss的高额回报。",
            false, Part("BOSSOrderPanel", "Window/List/Viewport/content/*"));
    overlay.hand(Part("BOSSOrderPanel", "Window/List/Viewport/content/*/enableNode/overNode"));
}

void GuideMgr::GuideStep46() {
    Enter(46, "boss订单引导结束");
    CloseGuide();
}

void GuideMgr::GuideStep47() {
    Enter(47, "您有一张新的外卖订单，请注意查收。");
    Line("您有一张新的外卖订单，请注意查收。", false);
    // The button shows once the first takeaway order has come in; the highlight waits for it.
    engine::GameObject* world = engine::GameObject::FindGlobal("World");
    // Find is used because Walk passes over inactive objects and the button may still be hidden at
    // this moment.
    engine::GameObject* btn = world ? world->Find(kOutFoodOrderBtn) : nullptr;
    if (!btn) Log::PrintErr("新手引导找不到目标: World/" + std::string(kOutFoodOrderBtn));
    Force(btn);
}

void GuideMgr::GuideStep48() {
    Enter(48, "完成外卖订单，可获高额回报。");
    Line("完成外卖订单，可获高额回报。", false, true, [] { GuideMgr::Instance()->GuideStep49(); });
}

void GuideMgr::GuideStep49() {
    Enter(49, "结束外卖的引导");
    CloseGuide();
}

// ---- tech cards ----

void GuideMgr::GuideStep50() {
    // At happiness 77 DecorationUpgradeFinished leaves the blocker on while the view changes; it
    // has to go before the button lit here can be pressed.
    HideLockNode();
    Say(50, "点击看看我们解锁了什么黑科技。", "点击看看我们解锁了什么黑科技。", false,
        Part("CreatPanel", "Right/skillBtn"));
}

void GuideMgr::GuideStep51() {
    Say(51, "完成科技点解锁条件，激活各种科技加成。", "完成科技点解锁条件，激活各种科技加成。", false,
        Part("SkillCardPanel", "Window/Cards/Viewport/Content/*"));
}

void GuideMgr::GuideStep52() {
    CloseGuide();
    Enter(52, "引导点击激活");
    engine::GameObject* btn = Part("SkillCardPanel", "PopNode/Box/OperateBtn");
    Force(btn);
    overlay.pointHand(btn, "");
}

void GuideMgr::GuideStep53() {
    Enter(53, "科技引导结束");
    CloseGuide();
    // The last chapter is behind the player: the tutorial is finished.
    Record().guideStep = kDone;
    GameRoot::Instance()->SaveData();
}

void GuideMgr::GuideStep(int32_t n) {
    using Fn = void (GuideMgr::*)();
    // Slot n - 1 holds step n. A new step needs its entry here and a larger array size; raising
    // the size alone would leave a null pointer for the call at the end.
    static const std::array<Fn, 53> kSteps = {
        &GuideMgr::GuideStep1,  &GuideMgr::GuideStep2,  &GuideMgr::GuideStep3,  &GuideMgr::GuideStep4,
        &GuideMgr::GuideStep5,  &GuideMgr::GuideStep6,  &GuideMgr::GuideStep7,  &GuideMgr::GuideStep8,
        &GuideMgr::GuideStep9,  &GuideMgr::GuideStep10, &GuideMgr::GuideStep11, &GuideMgr::GuideStep12,
        &GuideMgr::GuideStep13, &GuideMgr::GuideStep14, &GuideMgr::GuideStep15, &GuideMgr::GuideStep16,
        &GuideMgr::GuideStep17, &GuideMgr::GuideStep18, &GuideMgr::GuideStep19, &GuideMgr::GuideStep20,
        &GuideMgr::GuideStep21, &GuideMgr::GuideStep22, &GuideMgr::GuideStep23, &GuideMgr::GuideStep24,
        &GuideMgr::GuideStep25, &GuideMgr::GuideStep26, &GuideMgr::GuideStep27, &GuideMgr::GuideStep28,
        &GuideMgr::GuideStep29, &GuideMgr::GuideStep30, &GuideMgr::GuideStep31, &GuideMgr::GuideStep32,
        &GuideMgr::GuideStep33, &GuideMgr::GuideStep34, &GuideMgr::GuideStep35, &GuideMgr::GuideStep36,
        &GuideMgr::GuideStep37, &GuideMgr::GuideStep38, &GuideMgr::GuideStep39, &GuideMgr::GuideStep40,
        &GuideMgr::GuideStep41, &GuideMgr::GuideStep42, &GuideMgr::GuideStep43, &GuideMgr::GuideStep44,
        &GuideMgr::GuideStep45, &GuideMgr::GuideStep46, &GuideMgr::GuideStep47, &GuideMgr::GuideStep48,
        &GuideMgr::GuideStep49, &GuideMgr::GuideStep50, &GuideMgr::GuideStep51, &GuideMgr::GuideStep52,
        &GuideMgr::GuideStep53};
    if (!GuideOn()) return;  // switched off: no moment of the game leads into a step
    if (n < 1 || n > static_cast<int32_t>(kSteps.size())) {
        Log::PrintErr("新手引导没有第" + std::to_string(n) + "步");
        return;
    }
    (this->*kSteps[static_cast<size_t>(n - 1)])();
}

// ---- the chapters' happiness triggers and the production view ----

namespace {
struct Trigger {
    int32_t soft, step;
};
// Each chapter starts when a decoration upgrade brings happiness to exactly its value while the
// tutorial waits at the end of the chapter before.
constexpr Trigger kTriggers[] = {{4, 18}, {9, 20}, {19, 23}, {28, 34}, {37, 43}, {47, 46}, {77, 49}};

// Both values must match exactly: at step 20, happiness 9 finds a row and 10 gives null. The
// pointer refers to the constant table, so it stays valid.
const Trigger* TriggerNow() {
    const LocalData& d = Record();
    for (const Trigger& t : kTriggers)
        if (d.soft == t.soft && d.guideStep == t.step) return &t;
    return nullptr;
}
}  // namespace

// The record must already hold the raised happiness, since TriggerNow reads it from there.
// DecorationUpgradeFinished has to find the same soft and guideStep again, because it decides
// whether the blocker set here comes down or is carried into the next view.
void GuideMgr::DecorationUpgradeStarted() {
    if (!TriggerNow()) return;
    CloseGuide();
    ShowLockNode();
}

void GuideMgr::DecorationUpgradeFinished() {
    const Trigger* t = TriggerNow();
    if (!t) return;
    switch (t->soft) {
        case 4:
            HideLockNode();
            return GuideStep19();
        case 9:
            HideLockNode();
            return GuideStep21();
        case 19:
        case 37:
            // No step is entered here: guideStep stays 23 or 43, and from those numbers CreatShown
            // starts GuideStep24 or GuideStep44.
            HideLockNode();
            return OpenCreatView();
        case 47:
            ShowLockNode();
            return OpenCreatView();
        default:  // 28, 77: the production view carries the blocker on
            return OpenCreatView();
    }
}

// Called whenever the production view is shown, so it does nothing unless the saved numbers mark a
// moment of the tutorial. Steps 7 and 9 are enough by themselves; the other cases also need their
// chapter's happiness.
void GuideMgr::CreatShown() {
    if (!GuideOn()) return;
    const LocalData& d = Record();
    const int32_t step = d.guideStep, soft = d.soft;
    if (step == 7) return GuideStep8();
    if (step == 9) return GuideStep10();
    if (step == 19 && soft == 4) return GuideStep20();
    if (step == 21 && soft == 9) return GuideStep22();
    if (step == 23 && soft == 19) {
        // Has to come before GuideStep24, whose lookup through Walk does not find an inactive
        // button.
        showMaxOrderBtn();
        return GuideStep24();
    }
    if (soft == 28 && step == 34) {
        ShowLockNode();
        playRecruitUnlock();
        return;
    }
    if (soft == 37 && step == 43) return GuideStep44();
    if (soft == 47 && step == 46) return GuideStep47();
    if (soft == 77 && step == 49) return GuideStep50();
}

// ---- the stand-alone prompts ----

void GuideMgr::GuideOverOrder() {
    if (!GuideOn() || Record().OverOrderGuide) return;
    CloseGuide();
    overlay.open();
    engine::GameObject* btn = Part("OrderPanel", "Window/Settle/doubleNode/doubleOverBtn");
    Force(btn);
    overlay.pointHand(btn, "结算刷新订单，超级结算可获得高额回报哦");
    // 1002, like 1001 further down, is a number for the SDK alone. The prompts do not go through
    // Enter, so the saved step is unchanged.
    SDKMgr::Instance()->guide(1002, "强引导订单翻倍结算");
}

void GuideMgr::GuideGoGet(engine::GameObject* target) {
    if (!target) return;
    overlay.open();
    Force(target);
    // Pressing the control ends the pointing, unless what it did moved the tutorial on; so a
    // screen that does not open never leaves the overlay in the way.
    auto* button = target->GetComponent<engine::Button>();
    if (goGetButton_) goGetButton_->onClick.RemoveListener(goGetListener_);
    goGetButton_ = button;
    if (!button) return;
    engine::Handle<engine::RectTransform> pointed(target->transform());
    goGetListener_ = button->onClick.AddListener([pointed] {
        if (!GuideMgr::Exists()) return;
        GuideMgr& mgr = *GuideMgr::Instance();
        if (pointed && mgr.overlay.highlighted() == pointed.get()) mgr.CloseGuide();
    });
}

// Obeys the tutorial switch, which GuideGoGet itself does not ask about.
void GuideMgr::PointAt(engine::GameObject* target) {
    if (GuideOn()) GuideGoGet(target);
}

// Comes up when goldPopTimes is 1 and is not repeated once the key is stored. That stored 1 has a
// second use: GuideGetDiamond refuses to run without it, so this hint has to come first.
void GuideMgr::GuideGetGold() {
    if (!GuideOn() || GameControl::Instance()->goldPopTimes != 1 ||
        engine::PlayerPrefs::GetInt(DataObject::GuideGetDiamond, 0) != 0)
        return;
    overlay.open();
    Line("在这里你可以领取福利包", false, true, [] { GuideMgr::Instance()->CloseGuide(); });
    Force(Part("ShopPanel", "Window/CurrencyView"));
    engine::PlayerPrefs::SetInt(DataObject::GuideGetDiamond, 1);
}

void GuideMgr::GuideGetDiamond() {
    if (!GuideOn() || PanelOpen() || engine::PlayerPrefs::GetInt(kDiamondPromptKey, 0) != 0 ||
        engine::PlayerPrefs::GetInt(DataObject::GuideGetDiamond, 0) != 1)
        return;
    // Asked before Part is used, which would log an error for a panel that is not there.
    if (!overlay.panel("RelaxationPanel")) return;
    const int32_t poolSize = SceneRoot::Instance()->maxTempDiamond;
    // The pool has to be at least half full: 49 of 100 gives 0.49 and stops, 50 goes on. A size of
    // zero is caught ahead of the division.
    if (poolSize <= 0 || static_cast<float>(Record().tempDiamond) / static_cast<float>(poolSize) < 0.5f) return;
    engine::GameObject* node = Part("RelaxationPanel", "Pool/guideNode");
    if (!node) return;
    overlay.open();
    overlay.picture(3, false, false, {});
    Force(node);
    SDKMgr::Instance()->guide(1001, "引导领取钻石");
    // Stored only after the node was found, so an attempt that ended early can be made again on a
    // later visit.
    engine::PlayerPrefs::SetInt(kDiamondPromptKey, 1);

    EndPoolPromptListeners();
    engine::Handle<engine::RectTransform> pointed(node->transform());
    // Either button ends the prompt, and its press removes the listeners from both. The overlay
    // closes only if this prompt's node is still the highlighted one.
    for (const char* path : {"Pool/GetBtn", "Pool/GetDoubleBtn"}) {
        engine::GameObject* go = Part("RelaxationPanel", path);
        auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
        if (!button) continue;
        const int id = button->onClick.AddListener([pointed] {
            if (!GuideMgr::Exists()) return;
            GuideMgr& mgr = *GuideMgr::Instance();
            if (pointed && mgr.overlay.highlighted() == pointed.get()) mgr.CloseGuide();
            mgr.EndPoolPromptListeners();
        });
        poolListeners_.emplace_back(engine::Handle<engine::Button>(button), id);
    }
}

void GuideMgr::EndPoolPromptListeners() {
    for (auto& [button, id] : poolListeners_)
        if (button) button->onClick.RemoveListener(id);
    poolListeners_.clear();
}
