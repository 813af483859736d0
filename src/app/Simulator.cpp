#include "app/Simulator.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string_view>

#include "app/GameSession.h"
#include "bathhouse/RelaxationMap.h"
#include "bathhouse/RelaxationMgr.h"
#include "bathhouse/RelaxationObjItem.h"
#include "bathhouse/RelaxationPanel.h"
#include "core/GameRoot.h"
#include "core/GameRules.h"
#include "core/NumberUtil.h"
#include "engine/Application.h"
#include "engine/DeviceClock.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "save/DataObject.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "events/GameEventMgr.h"
#include "events/GameEventPanel.h"
#include "events/LaoshuEventPopPanel.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"
#include "masterchef/MaxOrderMgr.h"
#include "masterchef/MaxOrderPanel.h"
#include "orders/OrderMgr.h"
#include "orders/OrderPanel.h"
#include "production/CreatMgr.h"
#include "production/CreatSceneView.h"
#include "rewards/ComGetRewardPanel.h"
#include "rewards/DoubleGetDiamondPanel.h"
#include "save/AssetData.h"
#include "save/FileTools.h"
#include "sdk/SDKMgr.h"
#include "shop/HuodongMgr.h"
#include "shop/OfflineBenefitPanel.h"
#include "shop/ShopMgr.h"
#include "shop/ShopPanel.h"
#include "shop/ZhuanpanPanel.h"
#include "staff/RecruitPanel.h"
#include "staff/SkillCardMgr.h"
#include "staff/SkillCardPanel.h"
#include "staff/WorkerMgr.h"
#include "tasks/GameTaskMgr.h"
#include "ui/BottomPanel.h"
#include "ui/TipsPanel.h"
#include "ui/TopBarPanel.h"
#include "ui/UIBase.h"
#include "ui/UIManager.h"

namespace {
// 2026-05-20, the first morning of every simulation unless told otherwise.
constexpr int kStartYear = 2026, kStartMonth = 5, kStartDay = 20;
constexpr int64_t kHour = 3600, kDay = 86400;
constexpr int kLines = 3;
// Taps on the running mouse between two of the player's moves (its run lasts five seconds).
constexpr int kChaseTaps = 5;
// Diamonds the player keeps for what else they buy (a quick finish, a new shelf).
constexpr int32_t kDiamondReserve = 150;
// The main task that asks for a collection of the bathhouse's pool.
constexpr int32_t kCollectTaskType = 30;
// A staff level costs at most this share of the gold on hand (one over).
constexpr int64_t kStaffLevelShare = 4;
// Moves spent watching one animation before the player calls its panel stuck.
constexpr int kWatchActs = 30;

// The features a player meets, by the happiness that opens them (the bottom bar's, the production
// screen's and the game control's gates); lines and maps are read from the record instead.
struct Gate {
    const char* feature;
    int32_t soft;
};
namespace gate = GameRules::Gate;
constexpr Gate kGates[] = {
    {"帮助", gate::kHelp},         {"快速生产", gate::kQuickCreate}, {"随机事件", gate::kEvents},
    {"员工图鉴", gate::kHandBook}, {"转盘", gate::kRoulette},        {"存钱罐", gate::kSaveBank},
    {"名厨制作", gate::kMasterChef}, {"七日签到", gate::kSignIn},    {"员工与招募", gate::kStaff},
    {"Boss订单", gate::kBossOrders}, {"外卖订单", gate::kTakeaway},  {"科技卡", gate::kTechCards},
};

// The happiness that opens `feature` (one of kGates).
constexpr int32_t GateSoft(std::string_view feature) {
    for (const Gate& g : kGates)
        if (feature == g.feature) return g.soft;
    return 0;
}

uint64_t NextRandom(uint64_t& s) {
    // splitmix64: the player's own choices, apart from the game's randomness.
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

LocalData& Record() {
    return GameRoot::Instance()->localData();
}

int32_t Warehouse(int32_t food) {
    const auto& w = Record().wareHouseData;
    auto it = w.find(food);
    return it == w.end() ? 0 : it->second;
}

// Units of a dish on the way in every seat of every line.
int32_t InProduction(int32_t food) {
    int64_t sum = 0;
    for (const CreatingObjState& line : Record().creatingStateList)
        for (const auto& [seat, s] : line.seatsDic)
            if (s.aimFoodId == food) sum += s.num;
    return static_cast<int32_t>(std::min<int64_t>(sum, 1 << 30));
}

template <class Panel>
Panel* OpenPanel() {
    UIManager& ui = *UIManager::Instance();
    return ui.OpenUI<Panel>("", ui.popTrans);
}

// The panel of this class when it stands open.
template <class Panel>
Panel* Shown() {
    Panel* p = UIManager::Instance()->GetUI<Panel>();
    return p && p->gameObject()->activeInHierarchy() ? p : nullptr;
}

// Units of a dish the open orders ask for: the normal ones, and the boss and takeaway orders of a
// player who delivers them.
int32_t Wanted(int32_t food, bool bossToo) {
    const OrderMgr& orders = *OrderMgr::Instance();
    int64_t sum = orders.GetTotalAimNumByFoodId(food);
    auto add = [&](const OrderedMap<int32_t, int32_t>& aims) {
        auto it = aims.find(food);
        if (it != aims.end()) sum += std::max(0, it->second);
    };
    if (bossToo && Record().soft > CreatMgr::kBossOrderSoft)
        for (const auto& [slot, boss] : orders.curBossOrderData) add(boss.foodAimList);
    if (bossToo && Record().soft > CreatMgr::kOutFoodOrderSoft && orders.HasOutFoodOrder())
        add(orders.curOutFoodUse.foodAimList);
    return static_cast<int32_t>(std::min<int64_t>(sum, 1 << 30));
}

// Units of a dish in the warehouse beyond what every open order asks for.
int32_t Surplus(int32_t food) {
    return std::max(0, Warehouse(food) - Wanted(food, true));
}

// The game's day: the local date of the last login, which the daily reset moves on (the clock may
// stand behind it after being set back). A daily claim is one claim per such day.
std::string Today() {
    const auto t = NumberUtil::ConvertLongtoDataTime(Record().lastLoginTime);
    std::ostringstream s;
    s << engine::DeviceClock::TimeZone() << ":" << t.Year() << "-" << t.Month() << "-" << t.Day();
    return s.str();
}

// The day whose claims are open: the one the daily reset last handed out, as the game keeps it.
// A daily claim is one claim per such day ("d" and its day number, which the soak reads).
std::string GameDay() {
    return "d" + std::to_string(engine::PlayerPrefs::GetInt(DataObject::DailyResetDay, 0));
}
}  // namespace

template <class F>
auto Simulator::Earn(const char* source, F&& tap) {
    const int64_t before = Record().gold;
    const int32_t diamondsBefore = Record().rareDiamond;
    auto result = tap();
    if (Record().gold > before) goldBySource_[source] += Record().gold - before;
    if (Record().rareDiamond > diamondsBefore)
        diamondsBySource_[source] += Record().rareDiamond - diamondsBefore;
    return result;
}

template <class Ad, class Plain>
void Simulator::Offered(const char* source, Ad&& ad, Plain&& plain) {
    const bool watch = WatchesAd();
    if (watch) WatchAd();
    Earn(source, [&] {
        watch ? ad() : plain();
        return 0;
    });
}

Simulator::Simulator(Options options) : options_(std::move(options)), rng_(options_.seed * 7919 + 17) {}

Simulator::~Simulator() {
    StopGame();
    engine::PlayerPrefs::Close();
    if (ownDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

std::optional<Simulator::Player> Simulator::ParsePlayer(const std::string& name) {
    if (name == "active") return Player::active;
    if (name == "casual") return Player::casual;
    if (name == "idle") return Player::idle;
    if (name == "noads") return Player::noads;
    return std::nullopt;
}

const char* Simulator::PlayerName(Player player) {
    switch (player) {
        case Player::active:
            return "active";
        case Player::casual:
            return "casual";
        case Player::idle:
            return "idle";
        case Player::noads:
            return "noads";
    }
    return "?";
}

std::vector<Simulator::Sitting> Simulator::Schedule() const {
    // Minutes of the local day: the active player plays an hour twice a day, the casual one ten
    // minutes four times, the idle one opens the game twice to collect.
    switch (options_.player) {
        case Player::active:
        case Player::noads:
            return {{9 * 60, 60}, {20 * 60, 60}};
        case Player::casual:
            return {{9 * 60, 10}, {12 * 60 + 30, 10}, {18 * 60, 10}, {22 * 60, 10}};
        case Player::idle:
            return {{9 * 60, 3}, {21 * 60, 3}};
    }
    return {};
}

int64_t Simulator::Elapsed() const {
    return NumberUtil::GetCurTimeSeconds() - startClock_;
}

void Simulator::WatchAd() {
    ++tally_.ads;
    // The video has the player's attention; the game paces videos as far apart.
    adWait_ += SDKMgr::kAdPacingSeconds;
}

bool Simulator::WatchesAd() {
    switch (options_.player) {
        case Player::active:
            return true;
        case Player::casual:
            return NextRandom(rng_) % 2 == 0;
        case Player::idle:
        case Player::noads:
            return false;
    }
    return false;
}

std::filesystem::path Simulator::ScratchFolder(const std::string& prefix) {
    // Memory-backed when there is such a folder: the game syncs every save to disk.
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string templ = (base / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(templ.data())) return {};
    return templ;
}

bool Simulator::Run(std::ostream& err) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!options_.timeZone.empty()) engine::DeviceClock::SetTimeZone(options_.timeZone);
    dataDir_ = options_.dataDir;
    if (dataDir_.empty()) {
        dataDir_ = ScratchFolder("zaotang-sim");
        if (dataDir_.empty()) {
            err << "could not make a data folder for the simulation\n";
            return false;
        }
        ownDataDir_ = true;
    } else if (!options_.keepRecord) {
        std::error_code ec;
        std::filesystem::remove(dataDir_ / "Save.txt", ec);
        std::filesystem::remove(dataDir_ / "Save.txt.bak", ec);
        std::filesystem::remove(dataDir_ / "prefs.json", ec);
    }
    std::filesystem::create_directories(dataDir_);
    engine::Application::SetPersistentDataPath(dataDir_.string());
    if (options_.dataFolderReady) options_.dataFolderReady();
    startClock_ = options_.clock
                      ? options_.clock
                      : engine::DeviceClock::FromLocal(kStartYear, kStartMonth, kStartDay, 9, 0, 0);
    engine::DeviceClock::SetFixedSeconds(startClock_);
    engine::Random::InitState(options_.seed);
    engine::PlayerPrefs::Open(AssetData::Instance().PrefsPath());
    struct Durability {
        bool saves = FileTools::Durable(), prefs = engine::PlayerPrefs::Durable();
        explicit Durability(bool on) {
            FileTools::SetDurable(on);
            engine::PlayerPrefs::SetDurable(on);
        }
        ~Durability() {
            FileTools::SetDurable(saves);
            engine::PlayerPrefs::SetDurable(prefs);
        }
    } durability(options_.durableSaves);

    session_ = std::make_unique<GameSession>();
    engine::EngineOptions eo;
    eo.headless = true;
    eo.title = "澡堂美食坊";
    eo.width = 750;
    eo.height = 1334;
    eo.drawFrames = false;
    if (!session_->OpenEngine(eo, err)) return false;

    const std::vector<Sitting> sittings = Schedule();
    const int64_t end = startClock_ + options_.days * kDay;
    nextHour_ = startClock_ + kHour;
    // The first sitting starts now; later ones at their times of day.
    const int64_t dayStart =
        startClock_ -
        (startClock_ - engine::DeviceClock::FromLocal(kStartYear, kStartMonth, kStartDay, 0, 0, 0)) % kDay;
    int64_t next = startClock_;
    size_t index = 0;
    for (int64_t day = dayStart;; day += kDay) {
        for (; index < sittings.size(); ++index) {
            const int64_t at = std::max(next, day + sittings[index].startMinuteOfDay * int64_t{60});
            if (at >= end) break;
            if (at > NumberUtil::GetCurTimeSeconds()) Away(at - NumberUtil::GetCurTimeSeconds(), err);
            if (!session_->root() && !StartGame(err)) return false;
            PlayFor(std::min<int64_t>(sittings[index].minutes * int64_t{60}, end - at));
            StopGame();
            next = NumberUtil::GetCurTimeSeconds();
        }
        if (index < sittings.size() || day + kDay >= end) break;
        index = 0;
    }
    if (NumberUtil::GetCurTimeSeconds() < end) Away(end - NumberUtil::GetCurTimeSeconds(), err);
    return true;
}

bool Simulator::StartGame(std::ostream& err) {
    if (!session_->Boot(options_.config, err)) return false;
    engine::World::Get().Step(0);
    // The start button.
    GameRoot::Instance()->Init();
    SDKMgr::Instance()->login();
    engine::World::Get().Step(0);
    engine::World::Get().Step(0);
    ++tally_.starts;
    playing_ = true;
    // The player's taps land inside a frame, as the event system's do: the saves they cause are
    // written once at the frame's end.
    engine::World::Get().AddFrameHook([this](float, float) {
        if (!actDue_) return;
        actDue_ = false;
        Act();
    });
    SceneRoot::Instance()->incomeCredited.AddListener(
        [this](int64_t amount) { goldBySource_["bathhouse income"] += amount; });
    NoteUnlocks();
    if (options_.onStart) options_.onStart(*this);
    return true;
}

void Simulator::StopGame() {
    if (!session_ || !session_->root()) return;
    lastSeen_ = Snapshot();
    playing_ = false;
    adWait_ = 0;
    session_->Close();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::Open(AssetData::Instance().PrefsPath());
}

void Simulator::Away(int64_t seconds, std::ostream&) {
    // The game is closed: hours pass on the device clock only.
    const int64_t until = NumberUtil::GetCurTimeSeconds() + seconds;
    while (nextHour_ <= until) {
        engine::DeviceClock::SetFixedSeconds(nextHour_);
        EndOfHour();
    }
    engine::DeviceClock::SetFixedSeconds(until);
}

void Simulator::PlayFor(int64_t seconds) {
    for (int64_t s = 0; s < seconds; ++s) {
        if (adWait_ > 0)
            --adWait_;
        else if (--actCountdown_ <= 0) {
            actDue_ = true;
            // A tap every couple of seconds; the idle player is in a hurry.
            actCountdown_ = options_.player == Player::casual ? 3 : 2;
        }
        Frame();
        ++playSeconds_;
        if (NumberUtil::GetCurTimeSeconds() >= nextHour_) EndOfHour();
    }
}

void Simulator::Frame() {
    engine::DeviceClock::Advance(1.0);
    session_->engine().Frame(1.0f);
    ++tally_.frames;
}

Simulator::HourRow Simulator::Snapshot() const {
    HourRow row;
    const LocalData& d = Record();
    row.gold = d.gold;
    row.diamonds = d.rareDiamond;
    row.happiness = d.soft;
    row.goldSpeed = d.goldSpeed;
    row.map = d.maxRelationMapID;
    for (const CreatingObjState& line : d.creatingStateList) row.lineLevels.push_back(line.level);
    row.staff = static_cast<int32_t>(d.workerList.size());
    row.mainTask = GameTaskMgr::Exists() && GameTaskMgr::Instance()->HasMainTask() ? d.mainTaskId : 0;
    return row;
}

void Simulator::EndOfHour() {
    // While the game is closed the record is as the player left it.
    HourRow row = playing_ ? Snapshot() : lastSeen_;
    row.hour = static_cast<int>((nextHour_ - startClock_) / kHour);
    row.playSeconds = playSeconds_;
    row.playing = playing_;
    row.goldBySource = goldBySource_;
    hours_.push_back(row);
    nextHour_ += kHour;
    if (!playing_) return;
    NoteUnlocks();
    if (options_.onCheck) options_.onCheck(*this);
}

void Simulator::NoteUnlocks() {
    if (!session_->root()) return;
    const LocalData& d = Record();
    auto note = [&](const std::string& feature) {
        for (const Unlock& u : unlocks_)
            if (u.feature == feature) return;
        unlocks_.push_back({feature, d.soft, playSeconds_ / 60.0, Elapsed() / 60.0});
    };
    while (happiness_.size() < static_cast<size_t>(std::max(0, d.soft)))
        happiness_.push_back(
            {"", static_cast<int32_t>(happiness_.size()) + 1, playSeconds_ / 60.0, Elapsed() / 60.0});
    for (const Gate& g : kGates)
        if (d.soft >= g.soft) note(g.feature);
    static const char* kLineNames[] = {"", "果汁生产线", "烧烤生产线", "小吃生产线"};
    for (int line = 2; line <= kLines; ++line)
        if (CreatMgr::Instance()->LineLevel(line) > 0) note(kLineNames[line]);
    for (int map = 2; map <= d.maxRelationMapID; ++map) note("地图" + std::to_string(map));
}

void Simulator::Act() {
    if (!session_->root()) return;
    if (FollowPanels()) return;
    HandlePopUps();
    const bool unlocking = Produce();
    DeliverOrders();
    unlockActs_ = unlocking ? unlockActs_ + 1 : 0;
    if (unlocking && unlockActs_ < kWatchActs) {
        NoteUnlocks();
        return;
    }
    if (unlocking && stuckPanel_.empty()) stuckPanel_ = "CreatScene unlock";
    if (options_.player != Player::idle) TechCards();
    // Nothing in reach to buy: time for the advertisements that are only worth a wait.
    waiting_ = !Build();
    if (options_.player != Player::idle) {
        Staff();
        ClaimPrizes();
        Boosts();
        AnswerEvents();
        BathDiamonds();
        MasterChef();
        Shop();
        Roulette();
    }
    NoteUnlocks();
}

bool Simulator::WatchesAdFor(const std::string& what) {
    const std::string key = Today() + ":" + what;
    auto it = adAnswers_.find(key);
    if (it == adAnswers_.end()) it = adAnswers_.emplace(key, WatchesAd()).first;
    return it->second;
}

bool Simulator::FollowPanels() {
    std::string watching;
    if (auto* mouse = Shown<LaoshuEventPopPanel>()) {
        // The mouse runs across the screen: tapped until it drops.
        if (!mouse->Dead())
            for (int i = 0; i < kChaseTaps; ++i) mouse->LaoshuClick();
        watching = "LaoshuEventPopPanel";
    } else if (auto* prize = Shown<ComGetRewardPanel>(); prize && prize->adBtn->gameObject()->activeSelf()) {
        // The chase's prize is paid by advertisement only.
        Offered(
            "events", [&] { prize->AdBtnClick(); }, [&] { prize->GiveUpBtnClick(); });
    } else if (auto* chef = Shown<MaxOrderPanel>(); chef && chef->isCreat) {
        watching = "MaxOrderPanel";
    } else if (auto* shop = Shown<ShopPanel>(); shop && shop->isOnClickPlaying) {
        watching = "ShopPanel";
    } else if (auto* wheel = Shown<ZhuanpanPanel>(); wheel && !wheel->canOperate) {
        watching = "ZhuanpanPanel";
    }
    watchActs_ = watching.empty() ? 0 : watchActs_ + 1;
    if (watchActs_ < kWatchActs) return !watching.empty();
    // An animation that never ends: the player gives up waiting and plays on.
    if (stuckPanel_.empty()) stuckPanel_ = watching;
    return false;
}

void Simulator::HandlePopUps() {
    UIManager& ui = *UIManager::Instance();
    // The offline income offered on return: doubled by an advertisement when the player watches one.
    if (auto* offline = ui.GetUI<OfflineBenefitPanel>();
        offline && offline->gameObject()->activeInHierarchy()) {
        Offered(
            "offline income", [&] { offline->DoubleBtnClick(); }, [&] { offline->SingleBtnClick(); });
    }
    // Whatever else stands open (rewards, tips, sign-in) is closed as the back key does.
    for (int i = 0; i < 8; ++i)
        if (!ui.HandleBack()) break;
    // A pop-up that stays through a minute of the player's attempts is stuck.
    std::string open;
    if (ui.popTrans)
        for (int c = 0; c < ui.popTrans->gameObject()->childCount() && open.empty(); ++c) {
            engine::GameObject* g = ui.popTrans->gameObject()->GetChild(c);
            // A tip goes by itself a moment after it was last shown; the bars stay by design.
            if (g->activeSelf() && !g->IsDestroyed() && g->GetComponent<UIBase>() &&
                !g->GetComponent<TipsPanel>() && !g->GetComponent<TopBarPanel>() &&
                !g->GetComponent<BottomPanel>())
                open = g->name;
        }
    openActs_ = !open.empty() && open == openPanel_ ? openActs_ + 1 : 0;
    openPanel_ = open;
    if (openActs_ >= 30 && stuckPanel_.empty()) stuckPanel_ = open;
}

bool Simulator::Produce() {
    CreatMgr& creat = *CreatMgr::Instance();
    bool unlocking = false;
    for (int line = 1; line <= kLines; ++line) {
        CreatingObjState* state = CreatMgr::LineState(line);
        const FlowUseData* flow = creat.Flow(line);
        if (!state || !flow) continue;
        if (state->level == 0) {
            // The lock on the production screen, once happiness allows: tapped while it shows, and
            // watched on that screen while its animation opens the line.
            if (Record().soft >= flow->UnlockSoft(0)) {
                if (SceneRoot::Instance()->curScreen() != SceneObjType::Creat)
                    SceneRoot::Instance()->ShowCreat();
                CreatSceneView* scene = CreatSceneView::Current();
                engine::GameObject* lock = !scene ? nullptr : line == 2 ? scene->unlock1 : scene->unlock2;
                if (lock && lock->activeSelf()) creat.UnlockClick(line == 2 ? "kaoyaLock" : "baomihuaLock");
                unlocking = true;
            }
            continue;
        }
        for (auto& [seat, s] : state->seatsDic)
            if (CreatMgr::StateOf(s) == CreatMgr::SeatState::Finished && creat.CollectSeatWithTip(s))
                ++tally_.batches;
        // The dish the orders lack most, else the newest one the line makes.
        const int32_t level = state->level;
        int32_t choice = 0, shortfall = 0;
        for (int32_t i = 0; i < level && i < static_cast<int32_t>(flow->lowFoodList.size()); ++i) {
            const int32_t food = flow->lowFoodList[static_cast<size_t>(i)];
            const int32_t want =
                Wanted(food, options_.player != Player::idle) - Warehouse(food) - InProduction(food);
            if (want > shortfall) {
                shortfall = want;
                choice = food;
            }
            if (choice == 0 &&
                i == std::min<int32_t>(level, static_cast<int32_t>(flow->lowFoodList.size())) - 1)
                choice = food;
        }
        // The dish the main task asks for comes first: the task's button leads to its line.
        const GameTaskMgr& tasks = *GameTaskMgr::Instance();
        if (options_.player != Player::idle && tasks.HasMainTask() && tasks.mainTaskData.state == 0 &&
            tasks.mainTaskData.type == CreatMgr::kMainTaskCreatAim)
            for (int32_t i = 0; i < level && i < static_cast<int32_t>(flow->lowFoodList.size()); ++i)
                if (flow->lowFoodList[static_cast<size_t>(i)] == tasks.mainTaskData.aimId)
                    choice = tasks.mainTaskData.aimId;
        if (choice == 0) continue;
        // One batch for every usable seat that is not producing (a tap on a full line only says so).
        int free = 0;
        for (int32_t i = 0; i < flow->SeatNum(level); ++i) {
            auto seat = state->seatsDic.find(i + 1);
            if (seat == state->seatsDic.end() ||
                CreatMgr::StateOf(seat->second) != CreatMgr::SeatState::Producing)
                ++free;
        }
        for (; free > 0; --free)
            if (creat.ChooseFood(line, choice) != CreatMgr::ChooseResult::Started) break;
    }
    return unlocking;
}

void Simulator::DeliverOrders() {
    OrderMgr& orders = *OrderMgr::Instance();
    for (int32_t i = 0; i < OrderMgr::kSlots; ++i)
        if (orders.CheckSingleOrderOver(i) && Earn("orders", [&] { return orders.GetOrderReward(i); }))
            ++tally_.orders;
    if (orders.CycleReadyToSettle()) {
        if (auto* panel = OpenPanel<OrderPanel>()) {
            Offered(
                "order cycles", [&] { panel->DoubleGetBtnClick(); }, [&] { panel->SingleOverBtnClick(); });
            UIManager::Instance()->CloseUI(panel);
            ++tally_.cycles;
        }
    }
    // Boss and takeaway orders are in reach once their buttons show on the production screen.
    if (options_.player == Player::idle || Record().soft <= CreatMgr::kBossOrderSoft) return;
    // The takeaway order first: it comes once in ten minutes, a boss order every few.
    if (Record().soft > CreatMgr::kOutFoodOrderSoft && orders.CheckCanOverOutFoodOrder()) {
        const bool ad = WatchesAd();
        if (ad) WatchAd();
        if (Earn("takeaway orders", [&] { return orders.SubmitOutFoodOrder(ad ? 2 : 1); }))
            ++tally_.takeaways;
    }
    for (int32_t k = 0; k < OrderMgr::kBossSlots; ++k) {
        auto it = orders.curBossOrderData.find(k);
        if (it != orders.curBossOrderData.end() && orders.CheckCanSubmmitBossOrder(it->second) &&
            Earn("boss orders", [&] { return orders.BossOrder_Submit(k); }))
            ++tally_.bossOrders;
    }
    for (int32_t b = 0; b < OrderMgr::kBossChests; ++b)
        if (orders.BossChestReady(b) && orders.OpenBossChest(b) > 0)
            Claim("chest:" + GameDay() + ":" + std::to_string(b));
}

bool Simulator::Build() {
    // The cheapest upgrade in reach: a decoration on any open map or a production line.
    const LocalData& d = Record();
    RelaxationMgr& bath = *RelaxationMgr::Instance();
    int64_t bestPrice = -1;
    int32_t bestMap = 0, bestId = 0, bestLine = 0;
    for (int32_t map = 1; map <= d.maxRelationMapID; ++map) {
        const std::vector<Bath>* rows = RelaxationMgr::MapRows(map);
        if (!rows) continue;
        for (const Bath& row : *rows) {
            const RelaxationData data = RelaxationData::FromRow(row);
            const int32_t level = RelaxationMgr::Level(d, map, data.id);
            if (level >= RelaxationMgr::kMaxLevel || d.soft < data.NeedSoft(level)) continue;
            const int64_t price = RelaxationMgr::GetUpLevelPrice(data, level);
            if (price <= d.gold && (bestPrice < 0 || price < bestPrice)) {
                bestPrice = price;
                bestMap = map;
                bestId = data.id;
                bestLine = 0;
            }
        }
    }
    CreatMgr& creat = *CreatMgr::Instance();
    for (int line = 1; line <= kLines; ++line) {
        const FlowUseData* flow = creat.Flow(line);
        const int32_t level = creat.LineLevel(line);
        if (!flow || level == 0 || level >= GameRules::kLevels) continue;
        const int64_t price = flow->Consume(level);
        if (price < 0 || d.soft < flow->UnlockSoft(level) || price > d.gold) continue;
        if (bestPrice < 0 || price < bestPrice) {
            bestPrice = price;
            bestLine = line;
        }
    }
    if (bestPrice < 0) return false;
    if (bestLine > 0) {
        if (creat.UpLevelLine(bestLine) == CreatMgr::UpLevelResult::Done) ++tally_.lineUpgrades;
        return true;
    }
    // The bathhouse screen, the map list, then the decoration's upgrade button.
    if (SceneRoot::Instance()->curScreen() != SceneObjType::Relax) SceneRoot::Instance()->ShowRelaxation();
    if (bath.ShownMapId() != bestMap) bath.ChangeMap(bestMap);
    const std::vector<Bath>* rows = RelaxationMgr::MapRows(bestMap);
    auto row = rows ? std::find_if(rows->begin(), rows->end(), [&](const Bath& b) { return b.id == bestId; })
                    : std::vector<Bath>::const_iterator{};
    if (!rows || row == rows->end() || bath.ShownMapId() != bestMap) return true;
    const int32_t before = d.soft;
    bath.UpLevel(RelaxationData::FromRow(*row));
    if (Record().soft != before) ++tally_.upgrades;
    return true;
}

void Simulator::Staff() {
    LocalData& d = Record();
    if (d.soft < 28) return;
    WorkerMgr& workers = *WorkerMgr::Instance();
    // The free draw, when the recruiter is back.
    if (NumberUtil::SecondsLeft(d.lastSingleDrawCardTime, RecruitPanel::kSingleDrawCd) == 0) {
        bool isNew = false;
        workers.GetSingleWorker(isNew);
        d.lastSingleDrawCardTime = NumberUtil::GetCurTimeSeconds();
        GameRoot::Instance()->SaveData();
        ++tally_.draws;
    }
    // Every open place gets the idle worker that suits it best.
    workers.RefreshWorkPlaceList();
    for (const WorkPlace& place : workers.workerPlaceList) {
        if (workers.GetWorkerByPlace(place.id)) continue;
        int32_t best = 0;
        float bestBenefit = 0;
        for (const auto& [id, w] : d.workerList) {
            if (w.wokerPlaceId != 0) continue;
            const WorkerUseData* use = workers.GetUseData(id);
            if (!use || !workers.CheckBenefitType(place.id, use->benefitType)) continue;
            const float b = std::fabs(workers.GetBenefitByWorkerId(id));
            if (best == 0 || b > bestBenefit) {
                best = id;
                bestBenefit = b;
            }
        }
        if (best != 0) workers.DispatchWorker(place.id, best);
    }
    // A level for a member at work, when it costs at most a quarter of the gold on hand (the rest
    // goes to the bathhouse); a member due for a star or at the top waits, as its button says.
    // A member due for a star gets it when the diamonds and the experience books are there; the
    // books missing are bought at the shop.
    booksWanted_ = 0;
    for (const auto& [id, w] : d.workerList) {
        if (w.wokerPlaceId == 0 || workers.IsComplete(w)) continue;
        if (workers.ShowUpStar(w)) {
            const WorkerUseData* use = workers.GetUseData(id);
            const auto step = static_cast<size_t>(std::max(0, w.starLevel));
            if (!use || step >= use->upStarConsumeGoldList.size() ||
                step >= use->upStarConsumeChipsList.size())
                continue;
            auto books = d.gameToolsData.find(WorkerMgr::kExpBookToolId);
            const int32_t have = books == d.gameToolsData.end() ? 0 : books->second.num;
            const int32_t need = use->upStarConsumeChipsList[step];
            if (have < need)
                booksWanted_ = std::max(booksWanted_, need - have);
            else if (d.rareDiamond >= use->upStarConsumeGoldList[step])
                workers.UpStarWorker(id);
            continue;
        }
        const int64_t price = workers.GetUpLevelConsumeById(id);
        if (price > 0 && price * kStaffLevelShare <= d.gold) workers.UpLevelWorker(id);
    }
}

void Simulator::Claim(const std::string& what) {
    ++tally_.claims;
    claims_.push_back(what);
}

void Simulator::ClaimPrizes() {
    const std::string today = GameDay();
    GameTaskMgr& tasks = *GameTaskMgr::Instance();
    for (DailyTaskUseData& task : tasks.dailyTaskDataList)
        if (GameTaskMgr::IsClaimable(task) &&
            Earn("tasks", [&] { return bool(tasks.OverSingleDailyTask(task.id)); }))
            Claim("daily:" + today + ":" + std::to_string(task.id));
    for (int b = 0; b < GameTaskMgr::kBoxCount; ++b)
        if (tasks.CanOpenDailyBox(b) && Earn("tasks", [&] { return bool(tasks.OverDailyBox(b)); }))
            Claim("box:" + today + ":" + std::to_string(b));
    if (tasks.HasMainTask() && tasks.mainTaskData.state == 1) {
        const int32_t id = Record().mainTaskId;
        // The last task pays each time it comes round again: not a prize paid twice.
        const std::string key = (tasks.MainTaskRepeats() ? "main-repeat:" : "main:") + std::to_string(id);
        if (Earn("main tasks", [&] { return bool(tasks.OverMainTask()); })) Claim(key);
    }
    if (Record().soft >= 23 && HuodongMgr::CanSign()) {
        const int32_t day = Record().sevenDaySign;
        if (Earn("activities", [] { return bool(HuodongMgr::Sign()); })) Claim("sign:" + std::to_string(day));
    }
    for (const OnlineRewards& row : GameRoot::Instance()->ExcelData().onlineRewardsBaseDatas)
        if (HuodongMgr::OnlineState(row) == HuodongMgr::ClaimState::Ready &&
            Earn("activities", [&] { return bool(HuodongMgr::ClaimOnline(row)); }))
            Claim("online:" + today + ":" + std::to_string(row.id));
    for (const AdvCollect& row : GameRoot::Instance()->ExcelData().advCollectBaseDatas)
        if (HuodongMgr::PassState(row) == HuodongMgr::ClaimState::Ready &&
            Earn("activities", [&] { return bool(HuodongMgr::ClaimPass(row)); }))
            Claim("pass:" + std::to_string(row.id));
}

void Simulator::Boosts() {
    const LocalData& d = Record();
    // Quick production by advertisement, whenever it has run out.
    if (d.soft >= 6 && !CreatMgr::IsQuickCreat() && WatchesAd()) {
        WatchAd();
        SDKMgr::Instance()->PlayRewardAd([] {
            if (CreatMgr::Exists()) CreatMgr::Instance()->StartQuickCreat();
        });
    }
    if (d.soft >= 16 && HuodongMgr::SaveBankFull() && WatchesAd()) {
        if (Earn("activities", [] { return HuodongMgr::ClaimSaveBank({}); }) ==
            HuodongMgr::BankClaim::Requested)
            WatchAd();
    }
}

void Simulator::AnswerEvents() {
    // A random event on offer on either screen, answered in its dialog: a reward offer by
    // advertisement for the full reward, else given up; the mouse is chased.
    const GameControl& control = *GameControl::Instance();
    GameEventMgr& events = *GameEventMgr::Instance();
    for (const int32_t id : {control.curEventId, control.curRelaxEventId}) {
        if (id == 0 || !events.Open(events.Offer(id))) continue;
        auto* panel = OpenPanel<GameEventPanel>();
        if (!panel) continue;
        panel->SetData(id);
        ++tally_.events;
        if (panel->eventData.type != GameEventMgr::kRewardOfferType) {
            ++tally_.chases;
            panel->AdBtnClick();
            return;  // the chase has the player's attention
        }
        Offered(
            "events", [&] { panel->AdBtnClick(); }, [&] { panel->GiveUpBtnClick(); });
        if (Shown<GameEventPanel>()) UIManager::Instance()->CloseUI(panel);
    }
}

void Simulator::TechCards() {
    // The next card of the chain, as soon as its condition holds and the gold is there.
    const LocalData& d = Record();
    const auto& cards = GameRoot::Instance()->ExcelData().gameCardsBaseDatas;
    if (d.soft < GateSoft("科技卡") || d.skillGetIdList.size() >= cards.size()) return;
    const GameCards& card = cards[d.skillGetIdList.size()];
    if (!SkillCardMgr::CanActivate(card) || SkillCardMgr::Price(card) > d.gold) return;
    UIManager& ui = *UIManager::Instance();
    auto* panel = ui.OpenUI<SkillCardPanel>("", ui.topTrans);
    if (!panel) return;
    panel->ShowPopNode(card);
    panel->PopNodeOperateBtnClick();
    ui.CloseUI(panel);
}

void Simulator::BathDiamonds() {
    // The bathhouse's pool is collected once it is half full (doubled by advertisement), or when
    // the main task asks for a collection.
    const int32_t pool = SceneRoot::Instance()->maxTempDiamond;
    const GameTaskMgr& tasks = *GameTaskMgr::Instance();
    const bool asked =
        tasks.HasMainTask() && tasks.mainTaskData.type == kCollectTaskType && tasks.mainTaskData.state == 0;
    if (!asked && (pool <= 0 || Record().tempDiamond * 2 < pool)) return;
    if (SceneRoot::Instance()->curScreen() != SceneObjType::Relax) SceneRoot::Instance()->ShowRelaxation();
    auto* bath = Shown<RelaxationPanel>();
    if (!bath) return;
    bath->GetBtnClick();
    if (auto* offer = Shown<DoubleGetDiamondPanel>()) {
        Offered(
            "bathhouse pool", [&] { offer->AdBtnClick(); }, [&] { offer->SingleBtnClick(); });
    }
}

void Simulator::MasterChef() {
    if (Record().soft <= CreatMgr::kMaxOrderSoft) return;
    MaxOrderMgr& chef = *MaxOrderMgr::Instance();
    if (chef.pendingSale) {
        // The dish is ready: sold, for twice the gold by advertisement.
        auto* panel = OpenPanel<MaxOrderPanel>();
        if (!panel) return;
        Offered(
            "master-chef dishes", [&] { panel->DoubleSaleBtnClick(); }, [&] { panel->SingleSaleBtnClick(); });
        if (!chef.pendingSale) ++tally_.chefDishes;
        // New dishes and finished groups of the handbook pay once each.
        for (const AdvFoodUseData& dish : OrderMgr::Instance()->maxOrderList)
            if (MaxOrderMgr::DishState(dish.id) == 1 && Earn("master-chef handbook", [&] {
                                                            return chef.CollectDish(dish.id, nullptr);
                                                        }) == MaxOrderMgr::Collect::Ok)
                Claim("chef dish:" + std::to_string(dish.id));
        for (const auto& entry : OrderMgr::Instance()->advFoodGroupDic) {
            const auto group = entry.first;
            if (MaxOrderMgr::GroupState(group) == 0 && chef.GroupCollectable(group) &&
                Earn("master-chef handbook", [&] { return chef.CollectGroup(group, nullptr); }) ==
                    MaxOrderMgr::Collect::Ok)
                Claim("chef group:" + std::to_string(group));
        }
        UIManager::Instance()->CloseUI(panel);
        return;
    }
    // What the warehouse holds beyond the orders goes to the chef: the dishes of a recipe not yet
    // made when the surplus has them all, else the dish with the largest surplus of each line.
    std::vector<int32_t> pick(MaxOrderMgr::kBowls, 0);
    auto bowlOf = [&](int32_t food) {
        for (int b = 0; b < MaxOrderMgr::kBowls; ++b) {
            const std::vector<int32_t> line = chef.LineFoods(b + 1);
            if (std::find(line.begin(), line.end(), food) != line.end()) return b;
        }
        return -1;
    };
    for (const AdvFoodUseData& recipe : OrderMgr::Instance()->maxOrderList) {
        if (MaxOrderMgr::DishState(recipe.id) != 0 || recipe.members.size() < MaxOrderMgr::kMinFilledBowls)
            continue;
        std::vector<int32_t> bowls(MaxOrderMgr::kBowls, 0);
        bool fits = true;
        for (const int32_t food : recipe.members) {
            const int b = bowlOf(food);
            if (b < 0 || bowls[static_cast<size_t>(b)] != 0 || Surplus(food) <= 0) fits = false;
            if (!fits) break;
            bowls[static_cast<size_t>(b)] = food;
        }
        if (fits) {
            pick = bowls;
            break;
        }
    }
    if (std::count(pick.begin(), pick.end(), 0) == MaxOrderMgr::kBowls)
        for (int b = 0; b < MaxOrderMgr::kBowls; ++b) {
            int32_t most = 0;
            for (const int32_t food : chef.LineFoods(b + 1))
                if (Surplus(food) > most) {
                    most = Surplus(food);
                    pick[static_cast<size_t>(b)] = food;
                }
        }
    if (MaxOrderMgr::kBowls - std::count(pick.begin(), pick.end(), 0) < MaxOrderMgr::kMinFilledBowls) return;
    auto* panel = OpenPanel<MaxOrderPanel>();
    if (!panel) return;
    for (int b = 0; b < MaxOrderMgr::kBowls; ++b) {
        const int32_t food = pick[static_cast<size_t>(b)];
        if (food == 0) continue;
        panel->SelectItemClick(b);
        panel->FoodSelectItemClick(food);
        // The bowl's buttons: all of it when the orders want none, else one by one to the surplus.
        // A player's patience ends somewhere: a warehouse filled near its limit is not tapped in
        // one by one (two billion taps would stop the simulation for hours).
        constexpr int32_t kMostTaps = 10000;
        if (Wanted(food, true) <= 0)
            chef.MaxNum(b);
        else
            for (int32_t n = 1, taps = std::min(Surplus(food), kMostTaps); n < taps; ++n) chef.AddNum(b);
    }
    panel->OperateBtnClick();
    if (!panel->isCreat) UIManager::Instance()->CloseUI(panel);
}

void Simulator::Shop() {
    LocalData& d = Record();
    ShopPanel* shop = nullptr;
    auto open = [&] {
        if (!shop) shop = OpenPanel<ShopPanel>();
        return shop;
    };
    // The two free pick-ups.
    if (ShopMgr::FreeGoldLeft() <= 0 && open())
        Earn("shop", [&] {
            shop->OnCurrencyGoldBtnClick();
            return 0;
        });
    if (ShopMgr::FreeDiamondLeft() <= 0 && open())
        Earn("shop", [&] {
            shop->OnCurrencyDiamondBtnClick();
            return 0;
        });
    // The shelf: a dish an order waits for, the books a star waits for, and gold with the diamonds
    // above the reserve.
    bool shelfShown = false;
    for (const ShopMgr::ShelfGood& good : ShopMgr::ToolShelf()) {
        if (good.left <= 0 || d.rareDiamond - good.item.price < kDiamondReserve) continue;
        const bool wanted = good.item.rewardType == Rewards::kGold ||
                            (good.item.rewardType == Rewards::kStaffChips && booksWanted_ > 0) ||
                            (good.item.rewardType == Rewards::kDish &&
                             Wanted(good.item.rewardId, true) >
                                 Warehouse(good.item.rewardId) + InProduction(good.item.rewardId));
        if (!wanted || !open()) continue;
        if (!shelfShown) shop->ToolBtnClick();
        shelfShown = true;
        for (size_t i = 0; i < shop->toolItems.size(); ++i)
            if (shop->toolItems[i].data.id == good.item.id) {
                const int32_t before = d.rareDiamond;
                Earn("shop", [&] {
                    shop->BuyTool(i);
                    return 0;
                });
                if (d.rareDiamond < before) ++tally_.shopBuys;
                break;
            }
    }
    // The points: staff first (they raise the income), the rest once every member is in.
    const auto& exchange = GameControl::Instance()->shop_exchange_dataList;
    const Shop_ItemData* best = nullptr;
    bool staffLeft = false;
    for (const auto& [id, item] : exchange)
        if (item.rewardType == Rewards::kStaff && !ShopMgr::IsExchanged(id)) staffLeft = true;
    for (const auto& [id, item] : exchange) {
        if (ShopMgr::IsExchanged(id) || item.price > d.shop_Grade) continue;
        if (staffLeft && item.rewardType != Rewards::kStaff) continue;
        if (!best || item.price > best->price) best = &item;
    }
    if (best && open()) {
        shop->OpenGradeExchangePanel();
        for (size_t i = 0; i < shop->gradeItems.size(); ++i)
            if (shop->gradeItems[i].data.id == best->id) {
                Earn("shop", [&] {
                    shop->ExchangeItem(i);
                    return 0;
                });
                break;
            }
        shop->CloseGradeExchangePanel();
    }
    // The day's draws: the first is free, the others each by advertisement while the player waits.
    const int32_t left = d.shop_zhuanpanTimes;
    if (left > 0 &&
        (left == ShopMgr::kDrawsADay || (waiting_ && WatchesAdFor("draw " + std::to_string(left)))) &&
        open()) {
        shop->OpenBusinessBtnClick();
        shop->OnChoujiangBtnClick();
        if (d.shop_zhuanpanTimes < left) {
            ++tally_.shopDraws;
            if (left != ShopMgr::kDrawsADay) WatchAd();
            // Paid when the highlight stops: booked now.
            const std::string pending = engine::PlayerPrefs::GetString(ShopMgr::kDrawPendingKey, "");
            int64_t row = 0, type = 0, amount = 0;
            char comma = 0;
            std::istringstream in(pending);
            if (in >> row >> comma >> type >> comma >> amount) {
                if (type == Rewards::kGold) goldBySource_["shop"] += amount;
                if (type == Rewards::kDiamond) diamondsBySource_["shop"] += amount;
            }
        }
    }
    if (shop && !shop->isOnClickPlaying) UIManager::Instance()->CloseUI(shop);
}

void Simulator::Roulette() {
    if (Record().soft < GateSoft("转盘")) return;
    const bool free = ShopMgr::RouletteFreeSpins() > 0 && ShopMgr::RouletteCdLeft() == 0;
    const int32_t adSpins = ShopMgr::RouletteAdSpins();
    if (!free && (adSpins <= 0 || !waiting_ || !WatchesAdFor("spin " + std::to_string(adSpins)))) return;
    auto* wheel = OpenPanel<ZhuanpanPanel>();
    if (!wheel) return;
    // Each spin of the day is a claim of its own, named by the free and advertised spins left before it.
    const std::string spin = "spin:" + GameDay() + ":" + std::to_string(ShopMgr::RouletteFreeSpins()) + "/" +
                             std::to_string(adSpins);
    if (free) {
        wheel->FreeBtnClick();
    } else {
        wheel->OperateBtnClick();
        WatchAd();
    }
    if (const auto prize = ShopMgr::PendingSpin()) {
        ++tally_.spins;
        Claim(spin);
        // Paid when the wheel stops: booked now.
        if (prize->dropId == Rewards::kGold) goldBySource_["roulette"] += prize->num;
        if (prize->dropId == Rewards::kDiamond) diamondsBySource_["roulette"] += prize->num;
    }
    if (wheel->canOperate) UIManager::Instance()->CloseUI(wheel);
}

std::string Simulator::ReportJson() const {
    nlohmann::json j;
    j["player"] = PlayerName(options_.player);
    j["seed"] = options_.seed;
    j["days"] = options_.days;
    nlohmann::json hours = nlohmann::json::array();
    for (const HourRow& h : hours_) {
        hours.push_back({{"hour", h.hour},
                         {"playMinutes", h.playSeconds / 60.0},
                         {"playing", h.playing},
                         {"gold", h.gold},
                         {"diamonds", h.diamonds},
                         {"happiness", h.happiness},
                         {"goldSpeed", h.goldSpeed},
                         {"map", h.map},
                         {"lines", h.lineLevels},
                         {"staff", h.staff},
                         {"mainTask", h.mainTask},
                         {"goldBySource", h.goldBySource}});
    }
    j["hours"] = hours;
    nlohmann::json unlocks = nlohmann::json::array();
    for (const Unlock& u : unlocks_)
        unlocks.push_back({{"feature", u.feature},
                           {"happiness", u.happiness},
                           {"playMinute", std::round(u.playMinute * 10) / 10},
                           {"minute", std::round(u.minute * 10) / 10},
                           {"day", static_cast<int>(u.minute / 1440) + 1}});
    j["unlocks"] = unlocks;
    nlohmann::json reached = nlohmann::json::array();
    for (const Unlock& u : happiness_)
        reached.push_back({{"happiness", u.happiness},
                           {"playMinute", std::round(u.playMinute * 10) / 10},
                           {"day", static_cast<int>(u.minute / 1440) + 1}});
    j["happinessReached"] = reached;
    // No tutorial chapters: the simulated player plays with the tutorial off.
    j["guideChapters"] = nlohmann::json::array();
    j["goldBySource"] = goldBySource_;
    j["diamondsBySource"] = diamondsBySource_;
    j["tally"] = {{"upgrades", tally_.upgrades},
                  {"lineUpgrades", tally_.lineUpgrades},
                  {"batches", tally_.batches},
                  {"orders", tally_.orders},
                  {"cycles", tally_.cycles},
                  {"bossOrders", tally_.bossOrders},
                  {"events", tally_.events},
                  {"chases", tally_.chases},
                  {"takeaways", tally_.takeaways},
                  {"draws", tally_.draws},
                  {"ads", tally_.ads},
                  {"claims", tally_.claims},
                  {"starts", tally_.starts},
                  {"frames", tally_.frames},
                  {"chefDishes", tally_.chefDishes},
                  {"shopBuys", tally_.shopBuys},
                  {"shopDraws", tally_.shopDraws},
                  {"spins", tally_.spins}};
    return j.dump(1);
}

std::string Simulator::ReportText() const {
    std::ostringstream s;
    s << "player " << PlayerName(options_.player) << ", seed " << options_.seed << ", " << options_.days
      << " days\n";
    s << " hour  played  gold            diamonds  happiness  goldSpeed  map  lines     staff\n";
    int64_t played = -1;
    for (const HourRow& h : hours_) {
        // The table keeps the hours with play in them, and the end of each day.
        const bool playedInHour = h.playSeconds != played;
        played = h.playSeconds;
        if (!playedInHour && h.hour % 24 != 0) continue;
        std::string lines;
        for (int32_t l : h.lineLevels) lines += (lines.empty() ? "" : "/") + std::to_string(l);
        s << std::setw(5) << h.hour << std::setw(7) << h.playSeconds / 60 << "m  " << std::left
          << std::setw(16) << h.gold << std::setw(10) << h.diamonds << std::setw(11) << h.happiness
          << std::setw(11) << static_cast<int64_t>(h.goldSpeed) << std::setw(5) << h.map << std::setw(10)
          << lines << std::right << h.staff << "\n";
    }
    s << "gold earned by source:";
    for (const auto& [source, gold] : goldBySource_) s << "  " << source << " " << gold;
    s << "\ndiamonds earned by source:";
    for (const auto& [source, n] : diamondsBySource_) s << "  " << source << " " << n;
    s << "\n";
    s << "first unlocks (minutes played / day):\n";
    for (const Unlock& u : unlocks_)
        s << "  " << u.feature << " at happiness " << u.happiness << ": " << std::fixed
          << std::setprecision(1) << u.playMinute << " min played, day "
          << static_cast<int>(u.minute / 1440) + 1 << "\n";
    return s.str();
}
