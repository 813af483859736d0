#include "app/ScreenTour.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/sinks/sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <vector>

#include "app/GameSession.h"
#include "app/ScriptRunner.h"
#include "bathhouse/RelaxationMgr.h"
#include "core/GameRoot.h"
#include "core/GameRules.h"
#include "engine/Application.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/Surface.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/ReadabilityCheck.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "game/SceneRoot.h"
#include "save/AssetData.h"
#include "ui/UIManager.h"

namespace fs = std::filesystem;

namespace {
constexpr int kScreenW = 750, kScreenH = 1334;
// A thumbnail is a fifth of the screen in each direction, 1334 / 5 being rounded up to 267; the
// label height is room below it.
constexpr int kThumbW = 150, kThumbH = 267, kLabelH = 36;
constexpr double kFrame = 1.0 / 60;

// A stop is only a description: nothing happens until Visit has booted a run for it and calls
// show.
struct Stop {
    std::string name;  // file name without .png: "bathhouse-map2", "panel-PopTips-Diamond"
    // Sets the stop up on the start screen of a fresh run of the tour's game; "" or why it failed.
    std::function<std::string()> show;
};

bool IsCloseButton(const engine::GameObject* g) {
    std::string name = g->name;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.rfind("close", 0) == 0;
}

bool CoversScreen(const engine::Rect& r, const engine::Rect& screen) {
    return r.xMin() <= screen.xMin() + 0.5f && r.xMax() >= screen.xMax() - 0.5f && r.yMin() <= screen.yMin() + 0.5f &&
           r.yMax() >= screen.yMax() - 0.5f;
}

// Whether something over the whole screen takes the taps at a point before `own` would.
bool UnderABackdrop(const std::vector<engine::GameObject*>& hits, const engine::GameObject* own,
                    const engine::Rect& screen) {
    for (engine::GameObject* hit : hits) {
        if (hit == own || hit->IsChildOf(own)) return false;
        if (CoversScreen(hit->transform()->GetWorldBounds(), screen)) return true;
    }
    return false;
}

// The buttons shown and taking presses, with the part of them their masks let through.
using ShownButton = std::pair<engine::Button*, engine::Rect>;
void CollectButtons(engine::GameObject* g, float alpha, std::optional<engine::Rect> clip, std::vector<ShownButton>& out) {
    if (!g->activeSelf() || g->IsDestroyed()) return;
    for (auto& c : g->components())
        if (auto* cg = dynamic_cast<engine::CanvasGroup*>(c.get()); cg && cg->enabled()) {
            if (!cg->interactable || !cg->blocksRaycasts) return;
            alpha = cg->ignoreParentGroups ? cg->alpha() : alpha * cg->alpha();
        }
    if (alpha <= 0.001f) return;
    if (auto* b = g->GetComponent<engine::Button>(); b && b->isActiveAndEnabled() && b->IsInteractable()) {
        engine::Rect r = g->transform()->GetWorldBounds();
        if (clip) r = engine::Rect::Intersect(r, *clip);
        if (r.width > 0 && r.height > 0) out.emplace_back(b, r);
    }
    if (auto* m = g->GetComponent<engine::RectMask>(); m && m->isActiveAndEnabled()) {
        const engine::Rect r = m->ClipRect();
        clip = clip ? engine::Rect::Intersect(*clip, r) : r;
    }
    for (int i = 0; i < g->childCount(); ++i) CollectButtons(g->GetChild(i), alpha, clip, out);
}

std::vector<ShownButton> ShownButtons(engine::GameObject* root) {
    std::vector<ShownButton> out;
    CollectButtons(root, 1, std::nullopt, out);
    return out;
}

// The layer of the canvas an object is drawn in (BaseLayer, PopLayer, TopLayer …), or null.
const engine::GameObject* LayerOf(const engine::GameObject* g) {
    for (; g && g->parent(); g = g->parent())
        if (!g->parent()->parent()) return g;
    return nullptr;
}

// A button a player can see and tap that nothing answers: no listener on its click, and no other
// component of its object taking the press, the click or a drag.
bool AnswersNothing(engine::GameObject* g, engine::Button& b) {
    if (b.onClick.ListenerCount() > 0) return false;
    for (auto& c : g->components()) {
        if (c.get() == &b || c->IsDestroyed()) continue;
        if (auto* other = dynamic_cast<engine::Behaviour*>(c.get()); other && !other->isActiveAndEnabled()) continue;
        if (dynamic_cast<engine::IPointerClickHandler*>(c.get()) || dynamic_cast<engine::IPointerDownHandler*>(c.get()) ||
            dynamic_cast<engine::IPointerUpHandler*>(c.get()) || dynamic_cast<engine::IBeginDragHandler*>(c.get()))
            return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> ScreenTour::CoveredCloseButtons() {
    std::vector<std::string> problems;
    engine::EventSystem& es = engine::EventSystem::Current();
    for (engine::GameObject* root : engine::Canvas::RootsInDrawOrder()) {
        if (!root->GetComponent<engine::Canvas>()) continue;
        const engine::Rect screen = root->transform()->GetWorldBounds();
        for (const auto& [close, seen] : ShownButtons(root)) {
            if (!IsCloseButton(close->gameObject())) continue;
            engine::GameObject* own = close->gameObject();
            const engine::Rect r = close->transform()->GetWorldBounds();
            // The middle and four points around it: a button over a corner of it takes taps too.
            const engine::Vector2 c = r.center();
            const float dx = r.width * 0.3f, dy = r.height * 0.3f;
            for (const engine::Vector2 p : {c, engine::Vector2{c.x - dx, c.y - dy}, engine::Vector2{c.x + dx, c.y - dy},
                                            engine::Vector2{c.x - dx, c.y + dy}, engine::Vector2{c.x + dx, c.y + dy}}) {
                if (!screen.Contains(p)) continue;
                engine::GameObject* hit = es.RaycastTop(p);
                if (hit == own || (hit && hit->IsChildOf(own))) continue;
                if (!hit) {
                    problems.push_back("close button takes no tap: " + own->PathFromRoot());
                    break;
                }
                // A dialog over the panel: its backdrop over the whole screen lies between them.
                if (UnderABackdrop(es.RaycastAll(p), own, screen)) break;
                // What a player hits: the button the hit graphic belongs to, or the graphic itself.
                engine::GameObject* cover = engine::EventSystem::GetEventHandler<engine::IPointerClickHandler>(hit);
                if (!cover) cover = hit;
                const engine::Rect coverRect = cover->transform()->GetWorldBounds();
                // A dialog's backdrop over the whole screen: the panel waits below the dialog. The
                // close button of a page laid over the window closes what is on top, as a player
                // expects; it is checked in its own right.
                const bool backdrop = CoversScreen(coverRect, screen);
                if (!backdrop && !IsCloseButton(cover))
                    problems.push_back("close button covered: " + own->PathFromRoot() + " is under " + cover->PathFromRoot());
                break;
            }
        }
    }
    return problems;
}

std::vector<std::string> ScreenTour::ButtonsUnderOtherLayers() {
    std::vector<std::string> problems;
    engine::EventSystem& es = engine::EventSystem::Current();
    for (engine::GameObject* root : engine::Canvas::RootsInDrawOrder()) {
        if (!root->GetComponent<engine::Canvas>()) continue;
        const engine::Rect screen = root->transform()->GetWorldBounds();
        for (const auto& [button, seen] : ShownButtons(root)) {
            engine::GameObject* own = button->gameObject();
            const engine::Vector2 c = seen.center();
            if (!screen.Contains(c) || CoversScreen(seen, screen)) continue;
            engine::GameObject* hit = es.RaycastTop(c);
            if (!hit || hit == own || hit->IsChildOf(own)) continue;
            if (UnderABackdrop(es.RaycastAll(c), own, screen)) continue;
            engine::GameObject* cover = engine::EventSystem::GetEventHandler<engine::IPointerClickHandler>(hit);
            if (!cover || !cover->GetComponent<engine::Button>() || LayerOf(cover) == LayerOf(own)) continue;
            if (CoversScreen(cover->transform()->GetWorldBounds(), screen)) continue;
            problems.push_back("button covered: " + own->PathFromRoot() + " is under " + cover->PathFromRoot());
        }
    }
    return problems;
}

std::vector<std::pair<engine::Button*, engine::Rect>> ScreenTour::ButtonsShown() {
    std::vector<ShownButton> all;
    for (engine::GameObject* root : engine::Canvas::RootsInDrawOrder()) CollectButtons(root, 1, std::nullopt, all);
    return all;
}

std::vector<std::string> ScreenTour::ButtonsThatAnswerNothing() {
    std::vector<std::string> problems;
    for (const auto& [button, seen] : ButtonsShown())
        if (AnswersNothing(button->gameObject(), *button))
            problems.push_back("button answers nothing: " + button->gameObject()->PathFromRoot());
    return problems;
}

// Overwrites a fresh record with a game well under way. It works on the record alone, so the
// caller must save it and boot again for the game to run on it.
void ScreenTour::PlayedGame(LocalData& d) {
    d.manhuaShow = true;
    d.maxRelationMapID = GameRules::kMaps;
    const std::vector<std::vector<int32_t>> levels = {
        {9, 10, 10, 10, 10, 10, 10, 9, 8, 7},
        {10, 9, 8, 8, 7, 6, 5, 4, 3, 2},
        {5, 4, 3, 3, 2, 2, 1, 1, 0, 0},
        {2, 1, 1, 0, 0, 0, 0, 0, 0, 0},
    };
    for (int32_t map = 1; map <= GameRules::kMaps; ++map) {
        std::vector<int32_t>& row = d.relaxationData.levelData[map];
        // Rows only grow here, and new places start at 0, so the copy below has a full row to
        // write to.
        row.resize(std::max<size_t>(row.size(), GameRules::kDecorationsPerMap), 0);
        // Maps count from 1 and the table from 0, and maps past the fourth share its last row: map
        // 2 reads row 1, map 6 reads row 3.
        const std::vector<int32_t>& want = levels[static_cast<size_t>(std::min(map, 4) - 1)];
        for (size_t i = 0; i < row.size() && i < want.size(); ++i) row[i] = want[i];
    }
    d.goldSpeed = 0;  // income and happiness are summed again from the levels as the game loads
    for (size_t line = 0; line < d.creatingStateList.size(); ++line)
        d.creatingStateList[line].level = static_cast<int32_t>(6 - 2 * line);
    // The first dishes of the menu in the warehouse.
    const int32_t stocks[] = {40, 32, 25, 18, 12, 6};
    // Six stocks go to the first six entries in the container's own order; later dishes keep the
    // stock they had.
    size_t next = 0;
    for (auto& [fid, stock] : d.wareHouseData)
        if (next < std::size(stocks)) stock = stocks[next++];
    d.gold = 3'456'789;
    d.rareDiamond = 268;
}

namespace {

class Tour {
public:
    Tour(const ScreenTour::Options& options, std::ostream& out, std::ostream& err)
        : options_(options), out_(out), err_(err) {
        // A copy, because the switches below are changed for the tour alone. The options and both
        // streams are kept by reference and must outlive the tour.
        config_ = options.config;
        config_.guide = false;  // the tutorial's own panel is a stop of its own
        config_.needAd = false;
        config_.nativeAd = false;
    }

    ~Tour() {
        if (session_) session_->Close();
        session_.reset();
        engine::PlayerPrefs::Close();
        for (SDL_Surface* s : thumbs_) SDL_FreeSurface(s);
        std::error_code ec;
        if (ownWork_) fs::remove_all(work_, ec);
        engine::DeviceClock::UseSystemClock();
    }

    int Run() {
        if (!options_.window) setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Seventy starts of the game would bury what went wrong under the start-up's info lines.
        for (auto& sink : spdlog::default_logger()->sinks()) sink->set_level(spdlog::level::warn);
        std::error_code ec;
        fs::create_directories(options_.dir, ec);
        if (ec) return Fail("cannot make the folder " + options_.dir.string() + ": " + ec.message());
        if (options_.dataDir.empty()) {
            std::string templ = (fs::temp_directory_path() / "zaotang-tour-XXXXXX").string();
            if (!mkdtemp(templ.data())) return Fail("could not make a data folder for the tour");
            work_ = templ;
            ownWork_ = true;
        } else {
            work_ = options_.dataDir;
        }
        data_ = work_ / "tour-data";
        played_ = work_ / "tour-game";
        fs::remove_all(played_, ec);
        fs::create_directories(work_, ec);
        if (ec) return Fail("cannot make the folder " + work_.string() + ": " + ec.message());
        engine::Application::SetPersistentDataPath(data_.string());

        session_ = std::make_unique<GameSession>();
        engine::EngineOptions eo;
        eo.headless = !options_.window;
        eo.title = "澡堂美食坊";
        eo.width = kScreenW;
        eo.height = kScreenH;
        if (options_.window) {
            const engine::WindowPlacement place = GameSession::FitPlacement({}, GameSession::Screens());
            eo.width = place.width;
            eo.height = place.height;
        }
        eo.drawFrames = options_.window;  // headless, only the photographs are drawn
        if (!session_->OpenEngine(eo, err_)) return 1;

        if (!PrepareGame()) return 1;
        const std::vector<Stop> stops = Stops();
        int shown = 0;
        for (const Stop& stop : stops) {
            if (!options_.only.empty() && stop.name.find(options_.only) == std::string::npos) continue;
            Visit(stop);
            ++shown;
        }
        session_.reset();
        if (shown > 0 && !ContactSheet()) failed_ = true;
        for (const auto& [place, seen] : problems_) {
            err_ << seen.first;
            if (const size_t others = seen.texts.size() - 1; others > 0)
                err_ << " (and " << others << " other text" << (others == 1 ? "" : "s") << " there)";
            err_ << " [" << seen.stops.front();
            if (seen.stops.size() > 1) err_ << " and " << seen.stops.size() - 1 << " more";
            err_ << "]\n";
        }
        out_ << shown << " screens photographed in " << options_.dir.string() << " (contact-sheet.png); "
             << problems_.size() << " layout problem" << (problems_.size() == 1 ? "" : "s") << "\n";
        return failed_ || !problems_.empty() ? 1 : 0;
    }

private:
    int Fail(const std::string& message) {
        err_ << message << "\n";
        return 1;
    }

    // A fresh run on a data folder: the clock and randomness as at the tour's start, the record
    // as `from` left it (nothing: a first start).
    bool Boot(const fs::path& from) {
        // The store is closed before its folder is removed, so it neither holds nor writes files
        // of the previous stop.
        engine::PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(data_, ec);
        if (from.empty())
            fs::create_directories(data_, ec);
        else
            fs::copy(from, data_, fs::copy_options::recursive, ec);
        if (ec) {
            err_ << "cannot set up the data folder " << data_.string() << ": " << ec.message() << "\n";
            return false;
        }
        // Clock, random state and store are set before the session boots, so start-up itself
        // already runs on them and gives the same result at each stop.
        engine::DeviceClock::SetFixedSeconds(options_.clock);
        engine::Random::InitState(options_.seed);
        engine::PlayerPrefs::Open(AssetData::Instance().PrefsPath());
        if (!session_->Boot(config_, err_)) return false;
        // A step of no length lets the new objects start without moving time on.
        engine::World::Get().Step(0);
        return true;
    }

    // The tour's game: started once, changed into a game under way, saved; every later stop starts
    // from a copy of it.
    bool PrepareGame() {
        if (!Boot({})) return false;
        GameRoot& root = *GameRoot::Instance();
        ScreenTour::PlayedGame(root.localData());
        root.SaveNow();
        samples_.clear();
        UIManager& ui = *UIManager::Instance();
        for (const std::string& name : UIManager::PanelNames()) {
            UIBase* panel = ui.OpenUI(name, ui.popTrans);
            if (!panel) {
                err_ << name << ": " << ui.openError << "\n";
                failed_ = true;
                continue;
            }
            for (const std::string& sample : panel->SampleNames()) samples_.emplace_back(name, sample);
        }
        session_->Close();
        engine::PlayerPrefs::Close();
        std::error_code ec;
        fs::copy(data_, played_, fs::copy_options::recursive, ec);
        if (ec) {
            err_ << "cannot keep the tour's game: " << ec.message() << "\n";
            return false;
        }
        return FindBarTaps();
    }

    // The buttons the two bars show, as paths a tap can take ("Canvas/**/BottomPanel/Bar/taskBtn").
    static std::vector<std::string> BarButtons() {
        std::vector<std::string> paths;
        for (const char* bar : {"TopBarPanel", "BottomPanel"}) {
            engine::GameObject* root = ScriptRunner::Find(std::string("Canvas/**/") + bar);
            if (!root || !root->activeInHierarchy()) continue;
            std::function<void(engine::GameObject*, const std::string&)> walk = [&](engine::GameObject* g,
                                                                                   const std::string& path) {
                if (!g->activeSelf()) return;
                if (auto* b = g->GetComponent<engine::Button>(); b && b->isActiveAndEnabled() && b->interactable())
                    paths.push_back(path);
                for (int i = 0; i < g->childCount(); ++i)
                    walk(g->GetChild(i), path + "/" + g->GetChild(i)->name);
            };
            for (int i = 0; i < root->childCount(); ++i)
                walk(root->GetChild(i), std::string("Canvas/**/") + bar + "/" + root->GetChild(i)->name);
        }
        return paths;
    }

    // The windows the bars open are seen where the game puts them (a window under the top bar, a
    // pop-up over it): every button the bars show on entering is tapped at a stop of its own, and
    // each button a first tap brings into view (the side bar's expander) at a stop after that tap.
    bool FindBarTaps() {
        if (!Boot(played_)) return false;
        if (std::string e = EnterGame(); !e.empty()) {
            err_ << "the bars: " << e << "\n";
            return false;
        }
        const std::vector<std::string> first = BarButtons();
        session_->Close();
        for (const std::string& path : first) {
            barTaps_.push_back({path});
            if (!Boot(played_)) return false;
            if (std::string e = EnterGame(); e.empty() && Tap(path).empty()) {
                Advance(0.6);
                for (const std::string& next : BarButtons())
                    if (std::find(first.begin(), first.end(), next) == first.end()) barTaps_.push_back({path, next});
            }
            session_->Close();
        }
        return true;
    }

    // Plays time in frames of at most 1/60 second, moving the device clock before each frame so
    // both agree. 0.6 seconds make 36 frames. The small limit in the loop stops the rounding left
    // by repeated subtraction from adding one more, almost empty frame.
    static void Advance(double seconds) {
        engine::Engine& e = *engine::Engine::Current();
        while (seconds > 1e-9) {
            const double dt = std::min(kFrame, seconds);
            engine::DeviceClock::Advance(dt);
            e.Frame(static_cast<float>(dt));
            seconds -= dt;
        }
    }

    // Taps an object as a player would; "" or why the tap did not reach it.
    static std::string Tap(const std::string& path) {
        engine::GameObject* target = ScriptRunner::Find(path);
        if (!target || !target->activeInHierarchy()) return "nothing to tap at " + path;
        engine::RectTransform* rt = target->transform();
        // The tap goes to the middle of the object's rectangle, turned from its own coordinates
        // into those of the canvas.
        const engine::Vector2 p = rt->TransformPoint(rt->rect().center());
        engine::EventSystem& es = engine::EventSystem::Current();
        engine::GameObject* hit = es.RaycastTop(p);
        // A hit on a child counts, as when a label lies on top of its button. Any other object on
        // top means the target is covered, and the click is not sent.
        if (!hit || (hit != target && !hit->IsChildOf(target))) return path + " does not take a tap";
        es.Click(p);
        engine::World::Get().Step(0);
        return {};
    }

    static std::string EnterGame() {
        // Init leads into the game scene and the empty step lets it be built; the scene root's
        // existence shows that it was.
        GameRoot::Instance()->Init();
        engine::World::Get().Step(0);
        if (!SceneRoot::Exists()) return "the game scene did not start";
        Advance(1.5);
        // What the game puts up by itself on entering (offline income, the day's sign-in) would
        // cover the screen; each has a stop of its own.
        UIManager& ui = *UIManager::Instance();
        // Closes one pop-up per round and gives it 0.6 seconds to go. Eight rounds bound the loop,
        // and a pop-up that does not answer to going back ends it; what remains then stays in the
        // picture without an error.
        for (int i = 0; i < 8 && ui.popTrans->childCount() > 0; ++i) {
            if (!ui.HandleBack()) break;
            Advance(0.6);
        }
        return {};
    }

    std::vector<Stop> Stops() const {
        std::vector<Stop> stops;
        stops.push_back({"start-first", [] {
                             Advance(1.0);  // the opening comic of a first start
                             return std::string();
                         }});
        stops.push_back({"start", [] {
                             Advance(4.0);  // past the loading bar
                             return std::string();
                         }});
        for (const char* page : {"userInfoBtn", "yearTipsBtn"}) {
            stops.push_back({std::string("start-") + page, [page] {
                                 Advance(4.0);
                                 return Tap(std::string("Canvas/**/Info/") + page);
                             }});
        }
        for (int32_t map = 1; map <= GameRules::kMaps; ++map) {
            stops.push_back({"bathhouse-map" + std::to_string(map), [map] {
                                 if (std::string e = EnterGame(); !e.empty()) return e;
                                 RelaxationMgr::Instance()->ChangeMap(map);
                                 Advance(2.0);
                                 if (RelaxationMgr::Instance()->ShownMapId() != map)
                                     return "the bathhouse did not show map " + std::to_string(map);
                                 return std::string();
                             }});
        }
        stops.push_back({"production", [] {
                             if (std::string e = EnterGame(); !e.empty()) return e;
                             SceneRoot::Instance()->ShowCreat();
                             Advance(2.0);
                             return std::string();
                         }});
        // Two buttons of one name (the plus signs of the gold and the diamonds) are named with their
        // parent too, so neither picture replaces the other.
        auto plain = [](const std::vector<std::string>& taps, bool withParent) {
            std::string label = "bar";
            for (const std::string& path : taps) {
                const size_t end = path.rfind('/');
                label += "-";
                if (withParent && &path == &taps.back() && end != std::string::npos && end > 0) {
                    const size_t start = path.rfind('/', end - 1);
                    label += path.substr(start + 1, end - start - 1) + "-";
                }
                label += path.substr(end + 1);
            }
            return label;
        };
        std::multiset<std::string> labels;
        for (const std::vector<std::string>& taps : barTaps_) labels.insert(plain(taps, false));
        for (const std::vector<std::string>& taps : barTaps_) {
            const std::string label = plain(taps, labels.count(plain(taps, false)) > 1);
            stops.push_back({label, [taps] {
                                 if (std::string e = EnterGame(); !e.empty()) return e;
                                 for (const std::string& path : taps) {
                                     if (std::string e = Tap(path); !e.empty()) return e;
                                     Advance(0.6);  // past the fade-in
                                 }
                                 return std::string();
                             }});
        }
        for (const auto& [panel, sample] : samples_) {
            const std::string label = "panel-" + panel + (sample.empty() ? "" : "-" + sample);
            stops.push_back({label, [panel = panel, sample = sample] {
                                 if (std::string e = EnterGame(); !e.empty()) return e;
                                 UIManager& ui = *UIManager::Instance();
                                 // The production screen's panel is seen on its screen; a panel the
                                 // game already shows stays in its layer.
                                 if (panel == "CreatPanel") {
                                     SceneRoot::Instance()->ShowCreat();
                                     Advance(2.0);
                                 }
                                 engine::Transform* layer = ui.popTrans;
                                 if (ui.GetUIState(panel) == UIState::Show)
                                     layer = ui.GetUI(panel)->transform()->parent();
                                 UIBase* shown = ui.OpenUI(panel, layer);
                                 if (!shown) return ui.openError;
                                 if (!shown->ShowSample(sample)) return "no sample \"" + sample + "\"";
                                 Advance(0.6);  // past the fade-in
                                 if (!shown->gameObject()->activeInHierarchy())
                                     return std::string("the panel closed itself");
                                 return std::string();
                             }});
        }
        return stops;
    }

    void Visit(const Stop& stop) {
        const bool first = stop.name == "start-first";
        if (!Boot(first ? fs::path() : played_)) {
            failed_ = true;
            return;
        }
        if (std::string e = stop.show(); !e.empty()) {
            err_ << stop.name << ": " << e << "\n";
            failed_ = true;
        }
        engine::Engine& e = session_->engine();
        e.Draw(true);
        for (const engine::LayoutProblem& p : engine::CheckLayout(*e.renderer()))
            Note(std::to_string(static_cast<int>(p.kind)) + p.path, engine::Describe(p), stop.name);
        for (const std::string& text : ScreenTour::ButtonsUnderOtherLayers()) Note("under " + text, text, stop.name);
        for (const std::string& text : ScreenTour::ButtonsThatAnswerNothing()) Note("dead " + text, text, stop.name);
        for (const std::string& text : ScreenTour::CoveredCloseButtons()) Note("covered " + text, text, stop.name);
        const fs::path file = options_.dir / (stop.name + ".png");
        SDL_Surface* frame = e.renderer()->ReadPixels();
        if (frame) CheckReadability(stop.name, *e.renderer(), frame);
        if (!frame || !WritePng(frame, file)) {
            err_ << stop.name << ": cannot write " << file.string() << "\n";
            failed_ = true;
        }
        e.Present();
        if (frame) {
            thumbs_.push_back(engine::render::Resample(frame, kThumbW, kThumbH));
            names_.push_back(stop.name);
            SDL_FreeSurface(frame);
        }
        session_->Close();
    }

    // A problem seen at a stop; the same one at later stops is counted there, not repeated.
    void Note(const std::string& key, const std::string& text, const std::string& stop) {
        Seen& seen = problems_[key];
        if (seen.first.empty()) seen.first = text;
        seen.texts.insert(text);
        if (seen.stops.empty() || seen.stops.back() != stop) seen.stops.push_back(stop);
    }

    // Texts too small to read and texts too close in colour to what lies under them.
    void CheckReadability(const std::string& stop, engine::render::Renderer& renderer, SDL_Surface* frame) {
        for (const auto& found : {engine::CheckTextSizes(renderer), engine::CheckTextContrast(renderer, frame)})
            for (const engine::ReadabilityProblem& p : found)
                Note("readability " + std::to_string(static_cast<int>(p.kind)) + p.path, engine::Describe(p), stop);
    }

    // The frame as a PNG, opaque as on screen, at the width asked for.
    bool WritePng(SDL_Surface* frame, const fs::path& file) const {
        for (int y = 0; y < frame->h; ++y) {
            // Rows are found by pitch, in bytes, since a surface may pad them. The mask assumes
            // 32-bit pixels with alpha in the top byte.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(frame->pixels) + y * frame->pitch);
            for (int x = 0; x < frame->w; ++x) row[x] |= 0xFF000000u;
        }
        // A width of 0 or less, or one not below the frame's, saves the frame at full size:
        // pictures are never enlarged.
        if (options_.width <= 0 || options_.width >= frame->w) return IMG_SavePNG(frame, file.c_str()) == 0;
        // The height follows the width: at 300 wide, a 750 by 1334 frame becomes 533 high.
        SDL_Surface* small =
            engine::render::Resample(frame, options_.width, frame->h * options_.width / frame->w);
        const bool ok = small && IMG_SavePNG(small, file.c_str()) == 0;
        if (small) SDL_FreeSurface(small);
        return ok;
    }

    // Every stop small, with its name, on one page.
    bool ContactSheet() {
        const int n = static_cast<int>(thumbs_.size());
        const int cellW = kThumbW + 10, cellH = kThumbH + kLabelH + 10;
        int cols = n;
        // The widest grid that stays portrait (the canvas pillarboxes anything wider).
        while (cols > 1 && cols * cellW > 0.75 * ((n + cols - 1) / cols) * cellH) --cols;
        const int rows = (n + cols - 1) / cols;
        engine::Engine engine;
        engine::EngineOptions eo;
        eo.headless = true;
        eo.width = cols * cellW;
        eo.height = rows * cellH;
        eo.title = "tour";
        if (!engine.Init(eo)) {
            err_ << "the contact sheet's renderer could not start\n";
            return false;
        }
        engine::Canvas* canvas = engine::Canvas::Create("Canvas");
        canvas->referenceResolution = {static_cast<float>(eo.width), static_cast<float>(eo.height)};
        auto* back = canvas->gameObject()->AddComponent<engine::Image>();
        back->SetColor(engine::Color::FromBytes(58, 46, 38));
        for (int i = 0; i < n; ++i) {
            const std::string sprite = "tour-" + names_[static_cast<size_t>(i)];
            engine.renderer()->Sprites().AddSurface(sprite, thumbs_[static_cast<size_t>(i)]);
            auto* cell = engine::GameObject::Create(names_[static_cast<size_t>(i)], canvas->gameObject());
            cell->transform()->SetAnchors({0, 1}, {0, 1});
            cell->transform()->SetPivot({0, 1});
            cell->transform()->SetSize(kThumbW, kThumbH);
            cell->transform()->SetAnchoredPosition(
                {static_cast<float>((i % cols) * cellW + 5), -static_cast<float>((i / cols) * cellH + 5)});
            cell->AddComponent<engine::Image>()->SetSprite(sprite);
            auto* label = engine::GameObject::Create("name", cell);
            label->transform()->SetAnchors({0, 0}, {1, 0});
            label->transform()->SetPivot({0.5f, 1});
            label->transform()->SetSizeDelta({8, kLabelH});
            label->transform()->SetAnchoredPosition({0, -2});
            auto* text = label->AddComponent<engine::Text>();
            const std::string& name = names_[static_cast<size_t>(i)];
            text->SetText(name);
            text->SetFontSize(name.size() > 20 ? 12 : 14);
            text->SetAlignment(engine::TextAnchor::MiddleCenter);
            text->SetColor(engine::Color::FromBytes(245, 232, 210));
        }
        engine.Frame(0);
        const fs::path file = options_.dir / "contact-sheet.png";
        const bool ok = engine.SaveScreenshot(file);
        if (!ok) err_ << "cannot write " << file.string() << "\n";
        engine::World::Get().Reset();
        return ok;
    }

    const ScreenTour::Options& options_;
    std::ostream& out_;
    std::ostream& err_;
    ConfigMgr config_;
    std::unique_ptr<GameSession> session_;
    fs::path work_, data_, played_;
    bool ownWork_ = false;  // a temporary folder, removed after the tour
    std::vector<std::pair<std::string, std::string>> samples_;
    std::vector<std::vector<std::string>> barTaps_;
    // Owned by the tour and freed in its destructor; entry i belongs to entry i of names_.
    std::vector<SDL_Surface*> thumbs_;
    std::vector<std::string> names_;
    // Each place with a problem once: the first problem seen there, how many other texts at the
    // same place had one too (rows of a list), and the stops that show it.
    struct Seen {
        std::string first;
        std::set<std::string> texts;
        std::vector<std::string> stops;
    };
    std::map<std::string, Seen> problems_;
    // Set by failures that do not stop the tour, so the remaining screens are still photographed
    // and the exit code is 1 all the same.
    bool failed_ = false;
};
}  // namespace

int ScreenTour::Run(const Options& options, std::ostream& out, std::ostream& err) {
    // The tour lives only for this call, so its destructor has removed the temporary folder and
    // restored the system clock by the time the caller gets the code.
    Tour tour(options, out, err);
    return tour.Run();
}
