/*
 * Answers the game's SDK requests on the device itself. Install stores the options and registers a
 * factory that builds a LocalSdk from them. Core start-up, gift codes and native ads are answered
 * before the call returns, while login, video loading and the play-time limit only move on in
 * Update, which needs regular calls with the elapsed seconds. The listeners set beforehand are
 * kept here and called from Update.
 */
#include "ui/LocalSdk.h"

#include <random>

#include "base/Log.h"
#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "sdk/SDKMgr.h"
#include "services/ResourcesManager.h"
#include "ui/LocalAdPanel.h"
#include "ui/PrivacyPanel.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"

using engine::PlayerPrefs;

namespace {
// Each draw gives one hex digit. The range of random_device is a power of two, so the remainder by
// 16 favours no digit.
std::string NewDeviceId() {
    std::random_device rd;
    std::string id;
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) id += kHex[rd() % 16];
    return id;
}

// A function-local static exists from its first use on, so Install can run early without depending
// on the order of static initialisation.
LocalSdk::Options& InstalledOptions() {
    static LocalSdk::Options options;
    return options;
}
}  // namespace

// The rewarded video: our advertisement panel. A load takes a moment, as a download would.
class LocalSdk::Video : public SdkRewardVideo {
public:
    // A ready video is kept as it is. A call during a load starts the wait over at
    // kVideoLoadSeconds.
    void Load() override {
        if (ready_) return;
        loading_ = true;
        loadLeft_ = kVideoLoadSeconds;
    }
    bool IsReady() const override { return ready_; }
    // When no video is ready or the panel does not open, onFailed is told at once. The Load before
    // it starts a wait only if nothing is ready, so a video whose panel failed to open stays
    // ready.
    void Show() override {
        UIManager& ui = *UIManager::Instance();
        LocalAdPanel* panel = ready_ ? ui.OpenUI<LocalAdPanel>("", ui.popTrans) : nullptr;
        if (!panel) {
            Log::Print(ready_ ? "本地广告面板无法打开" : "本地广告尚未加载好");
            Load();
            if (onFailed) onFailed();
            return;
        }
        // Must come before the Load below, which returns at once while ready_ is set; the next
        // video would then skip its wait.
        ready_ = false;
        // The panel gets copies of the callbacks and no pointer to this object, so its result can
        // arrive after the video is gone, and callbacks changed meanwhile do not affect this
        // showing.
        auto completed = onCompleted;
        auto failed = onFailed;
        panel->Play(shown_++, [completed, failed](bool watched) {
            if (watched && completed)
                completed();
            else if (!watched && failed)
                failed();
        });
        Load();
    }
    // With a wait of 1 second and dt of 0.25, the fourth call brings loadLeft_ to 0 and makes the
    // video ready.
    void Update(float dt) {
        if (!loading_) return;
        loadLeft_ -= dt;
        // Frame times summed in floats fall a hair short of whole seconds.
        if (loadLeft_ > 1e-3f) return;
        loading_ = false;
        ready_ = true;
    }

private:
    bool ready_ = false;
    bool loading_ = false;
    float loadLeft_ = 0;
    size_t shown_ = 0;
};

namespace {
// A house banner in place of a network's native advertisement.
class LocalNativeAd : public SdkNativeAd {
public:
    LocalNativeAd(int width, int height, std::string slotId)
        : width_(width), height_(height), slotId_(std::move(slotId)) {}
    ~LocalNativeAd() override { Remove(); }

    std::string PriceEstimate() const override { return "0"; }
    std::string SlotId() const override { return slotId_; }
    std::string NetworkName() const override { return "local"; }

    void Render() override {
        if (disposed_) {
            if (onRenderFail) onRenderFail(1, "disposed");
        } else if (onRenderSuccess) {
            onRenderSuccess(width_, height_);
        }
    }

    // Removes the earlier banner first, so one ad has at most one on screen. It shows nothing, and
    // reports nothing, after Dispose or without an engine, a pop-up layer or the banner object.
    void ShowAt(int x, int y) override {
        Remove();
        const engine::Engine* engine = engine::Engine::Current();
        UIManager& ui = *UIManager::Instance();
        if (disposed_ || !engine || !ui.popTrans) return;
        engine::GameObject* go =
            ResourcesManager::Instance()->GetObjInstance("LocalNativeAd", ui.popTrans->gameObject());
        if (!go) return;
        banner_ = go;
        const engine::CanvasLayout& layout = engine->layout();
        const engine::Vector2 topLeft = layout.ScreenToCanvas({static_cast<float>(x), static_cast<float>(y)});
        engine::RectTransform* rt = go->transform();
        // Both anchors sit at the parent's centre, so the position counts from there; the pivot
        // (0, 1) makes it the banner's top left corner.
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetPivot({0, 1});
        rt->SetAnchoredPosition(topLeft);
        // The requested size is in screen pixels: 600 pixels at a scale of 2 become 300 canvas
        // units.
        rt->SetSizeDelta({width_ / layout.scale, height_ / layout.scale});
        go->transform()->SetAsLastSibling();
        if (auto* close = go->transform()->Find("CloseBtn")) {
            // The listener copies onClose as it is now, so it has to be set before ShowAt. A click
            // only calls it; taking the banner away is left to the callback.
            if (auto* btn = close->GetComponent<engine::Button>())
                btn->onClick.AddListener([fn = onClose] {
                    if (fn) fn();
                });
        }
    }

    void Remove() override {
        if (engine::GameObject* go = banner_.get()) engine::GameObject::Destroy(go);
        banner_.reset();
    }
    // Final: nothing clears disposed_, so Render reports a failure and ShowAt shows nothing from
    // here on.
    void Dispose() override {
        Remove();
        disposed_ = true;
    }

    engine::GameObject* banner() const { return banner_.get(); }

private:
    int width_, height_;
    std::string slotId_;
    engine::Handle<engine::GameObject> banner_;
    bool disposed_ = false;
};

class LocalNativeLoader : public SdkNativeLoader {
public:
    // Calls either loaded or error before it returns. A count of 0 or less still yields one ad, a
    // count of 3 yields three.
    void Load(const SdkNativeRequest& request, Loaded loaded, SdkFail error) override {
        if (disposed_) {
            if (error) error(1, "loader disposed");
            return;
        }
        if (request.width <= 0 || request.height <= 0) {
            if (error) error(2, "no size asked for");
            return;
        }
        std::vector<std::shared_ptr<SdkNativeAd>> ads;
        for (int i = 0; i < std::max(request.count, 1); ++i)
            ads.push_back(std::make_shared<LocalNativeAd>(request.width, request.height, request.slotId));
        if (loaded) loaded(std::move(ads));
    }
    void Dispose() override { disposed_ = true; }

private:
    bool disposed_ = false;
};

// Passes a result to one of the two callbacks; if that one is empty, the result is dropped.
void Answer(const LocalGiftCodes::Answer& a, const std::function<void(const std::string&)>& ok,
            const SdkFail& fail) {
    if (a) {
        if (ok) ok(a.text);
    } else if (fail) {
        fail(a.error, a.message);
    }
}

std::filesystem::path OrDefault(const std::filesystem::path& p, const std::filesystem::path& fallback) {
    return p.empty() ? fallback : p;
}
}  // namespace

// The factory reads the stored options when it runs, so a later Install also changes what it
// builds next.
void LocalSdk::Install(Options options) {
    InstalledOptions() = std::move(options);
    SdkBackend::SetFactory([] { return std::make_unique<LocalSdk>(InstalledOptions()); });
}

// Members are initialised in the order the class declares them. options_ has to stay ahead of
// analytics_ and codes_, which read it; the parameter has been moved from by then.
LocalSdk::LocalSdk(Options options)
    : options_(std::move(options)),
      analytics_(OrDefault(options_.dataFolder, engine::Application::persistentDataPath()),
                 options_.analyticsMaxBytes),
      codes_(OrDefault(options_.codesFile, std::filesystem::path(engine::Application::streamingAssetsPath()) /
                                               LocalGiftCodes::kFileName)),
      video_(std::make_unique<Video>()) {}

// Defined here because deleting video_ needs the complete Video class, which the header only
// declares.
LocalSdk::~LocalSdk() = default;

// An empty stored value counts as none. The new id is stored before it is returned, so the next
// call finds it.
std::string LocalSdk::DeviceId() {
    std::string id = PlayerPrefs::GetString(kDeviceIdKey);
    if (id.empty()) {
        id = NewDeviceId();
        PlayerPrefs::SetString(kDeviceIdKey, id);
    }
    return id;
}

// Never calls fail. The last value is the same text that login hands out as the player's id in
// Update, so change both together.
void LocalSdk::StartCore(std::function<void(const SdkCoreIds& ids)> ok, SdkFail fail) {
    const std::string device = DeviceId();
    if (ok) ok({device, device, "local", "local-" + device});
}

void LocalSdk::SendEvent(const std::string& eventName, const std::string& paramsJson) {
    analytics_.Append(NumberUtil::GetCurTimeSeconds(), eventName, paramsJson);
}

void LocalSdk::SetAccountListener(SdkAccountListener listener) {
    account_ = std::move(listener);
}

// Asked in frame 100, login is answered by the first Update in frame 101 or later, so the caller
// has returned by then. Asking twice before that gives one answer.
void LocalSdk::NormalLogin() {
    loginPending_ = true;
    loginFrame_ = engine::Time::frameCount;
}

// Starts the play time again from zero and reads the limit once; a later change of the setting
// counts only after another call. Without a GameRoot the limit is 0, which Update takes as no
// limit.
void LocalSdk::SetRegulationListener(SdkRegulationListener listener) {
    regulation_ = std::move(listener);
    regulating_ = true;
    playSeconds_ = 0;
    stopPlayAfter_ = GameRoot::Exists() ? GameRoot::Instance()->configMgr.stopPlayAfter : 0;
}

SdkRewardVideo* LocalSdk::RewardVideo() {
    return video_.get();
}

std::unique_ptr<SdkNativeLoader> LocalSdk::CreateNativeLoader() {
    return std::make_unique<LocalNativeLoader>();
}

void LocalSdk::InquireCode(const std::string& code, std::function<void(const std::string& packageJson)> ok,
                           SdkFail fail) {
    Answer(codes_.Inquire(code, NumberUtil::GetCurTimeSeconds()), ok, fail);
}

void LocalSdk::ConfirmCode(const std::string& code, std::function<void(const std::string& result)> ok,
                           SdkFail fail) {
    Answer(codes_.Confirm(code, NumberUtil::GetCurTimeSeconds()), ok, fail);
}

void LocalSdk::OpenPrivacyWindow() {
    UIManager& ui = *UIManager::Instance();
    ui.OpenUI<PrivacyPanel>("", ui.popTrans);
}

void LocalSdk::Update(float dt) {
    video_->Update(dt);
    if (loginPending_ && engine::Time::frameCount > loginFrame_) {
        // Cleared before the callbacks, so a NormalLogin made from inside one is kept for a later
        // frame.
        loginPending_ = false;
        const std::string device = DeviceId();
        if (account_.loginSuccess)
            account_.loginSuccess({"local-" + device, "本地玩家"}, SdkLoginMode::Normal);
        if (regulation_.realNameSuccess) regulation_.realNameSuccess(true, "");
    }
    if (regulating_ && stopPlayAfter_ > 0) {
        playSeconds_ += dt;
        if (playSeconds_ >= stopPlayAfter_) {
            // Ends the count, so the stop is told once per SetRegulationListener. With a limit of
            // 60 and dt of 0.5 that is on the 120th call.
            regulating_ = false;
            if (regulation_.playMustStop) regulation_.playMustStop();
        }
    }
}
