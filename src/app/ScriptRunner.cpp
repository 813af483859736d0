#include "app/ScriptRunner.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "app/GamePanels.h"
#include "app/GameSession.h"
#include "app/ScreenTour.h"
#include "core/GameRoot.h"
#include "game/SceneRoot.h"
#include "engine/Application.h"
#include "engine/DeviceClock.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Request.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "save/AssetData.h"
#include "save/RecordJson.h"
#include "ui/UIManager.h"

namespace {
using Json = recordjson::Json;

// A failed line: the message after "FILE:LINE: ".
struct Failure {
    std::string message;
};

// Blanks inside the text stay. The carriage return counts as a blank, so scripts with Windows line
// ends work too.
std::string Trim(std::string_view s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

// The first word of `rest` (removed from it).
std::string Word(std::string& rest) {
    rest = Trim(rest);
    // With "gold >= 5" this returns "gold" and leaves ">= 5". For the last word there is no blank,
    // so the whole text is the word and the remainder becomes empty.
    const size_t space = rest.find_first_of(" \t");
    std::string w = rest.substr(0, space);
    rest = space == std::string::npos ? std::string() : Trim(rest.substr(space + 1));
    return w;
}

// One segment of a path: a name, and with `name[N]` the N-th (from 1) of the shown siblings so named.
struct Segment {
    std::string name;
    int nth = 0;  // 0: every sibling of that name
};

Segment ParseSegment(const std::string& text) {
    const size_t open = text.rfind('[');
    if (open == std::string::npos || open == 0 || text.back() != ']') return {text};
    const std::string digits = text.substr(open + 1, text.size() - open - 2);
    int nth = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), nth);
    if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() || nth < 1) return {text};
    return {text.substr(0, open), nth};
}

bool NameMatches(const std::string& name, const std::string& segment) {
    return name == segment || name == segment + "(Clone)";
}

void Walk(engine::GameObject* g, const std::vector<Segment>& segs, size_t i, std::vector<engine::GameObject*>& out,
          std::set<engine::GameObject*>& seen) {
    if (i == segs.size()) {
        if (seen.insert(g).second) out.push_back(g);
        return;
    }
    if (segs[i].name == "**") {
        Walk(g, segs, i + 1, out, seen);
        for (int c = 0; c < g->childCount(); ++c) Walk(g->GetChild(c), segs, i, out, seen);
        return;
    }
    int shown = 0;
    for (int c = 0; c < g->childCount(); ++c) {
        engine::GameObject* child = g->GetChild(c);
        if (!NameMatches(child->name, segs[i].name)) continue;
        if (segs[i].nth == 0) {
            Walk(child, segs, i + 1, out, seen);
        } else if (child->activeSelf() && !child->IsDestroyed() && ++shown == segs[i].nth) {
            Walk(child, segs, i + 1, out, seen);
            break;
        }
    }
}

double ParseSeconds(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole text has to be used up: "1.5s" stops at the "s" and is refused. strtod also
    // accepts "inf" and "nan", hence the finite check. Zero is allowed.
    if (text.empty() || *end != '\0' || !std::isfinite(v) || v < 0)
        throw Failure{"expected a number of seconds, got \"" + text + "\""};
    return v;
}

// Climbs from the object to its root, putting each name in front. The substr drops the leading
// slash and needs at least one name, so g must not be null.
std::string Describe(const engine::GameObject* g) {
    std::string path;
    for (const engine::GameObject* p = g; p; p = p->parent()) path = "/" + p->name + path;
    return path.substr(1);
}

// Field of the record by a dotted name ("gold", "dailyTaskState.3", "relaxationData.levelData.1").
Json* Field(Json& j, const std::string& name) {
    // The result points into j, so a write through it changes j, and it lasts only as long as j
    // does. An empty name has no parts and gives j itself, which callers then refuse because it is
    // not a single value.
    Json* at = &j;
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '.')) {
        if (at->is_object()) {
            auto it = at->find(part);
            if (it == at->end()) return nullptr;
            at = &*it;
        } else if (at->is_array()) {
            size_t index = 0;
            auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
            // An index must be digits to the end and inside the array: "3x", "-1" and an index
            // equal to the size all give null.
            if (ec != std::errc() || p != part.data() + part.size() || index >= at->size()) return nullptr;
            at = &(*at)[index];
        } else {
            return nullptr;
        }
    }
    return at;
}

// Reads the text as the kind of value the field already holds, so a script cannot change a field's
// type. An integer field takes "12" but not "1.5" or "12abc", as stoll uses only part of those.
Json ValueLike(const Json& like, const std::string& text) {
    try {
        if (like.is_boolean()) {
            if (text == "true" || text == "1") return true;
            if (text == "false" || text == "0") return false;
        } else if (like.is_number_unsigned() || like.is_number_integer()) {
            size_t used = 0;
            const long long v = std::stoll(text, &used);
            if (used == text.size()) return v;
        } else if (like.is_number_float()) {
            size_t used = 0;
            const double v = std::stod(text, &used);
            if (used == text.size()) return v;
        } else if (like.is_string()) {
            return text;
        }
    } catch (const std::exception&) {
    }
    // Reached by leftover characters, by numbers out of range (their exception is swallowed above)
    // and by fields that are null, an array or an object.
    throw Failure{"expected a value of the field's kind (" + std::string(like.type_name()) + "), got \"" +
                  text + "\""};
}

bool Compare(const Json& a, const std::string& op, const Json& b) {
    auto test = [&](auto x, auto y) {
        if (op == "==") return x == y;
        if (op == "!=") return x != y;
        if (op == "<") return x < y;
        if (op == "<=") return x <= y;
        if (op == ">") return x > y;
        if (op == ">=") return x >= y;
        throw Failure{"expected an operator (== != < <= > >=), got \"" + op + "\""};
    };
    // Whole numbers are compared as 64-bit integers because a double is no longer exact above
    // 2^53, which a large amount of gold could pass. Mixed kinds fall to the double comparison
    // below.
    if (a.is_number_integer() && b.is_number_integer()) return test(a.get<int64_t>(), b.get<int64_t>());
    if (a.is_number() && b.is_number()) return test(a.get<double>(), b.get<double>());
    if (a.is_boolean()) return test(a.get<bool>(), b.get<bool>());
    // Texts are compared in their quoted JSON form. Equality works as expected, but order goes by
    // character: "10" comes before "9".
    return test(a.dump(), b.dump());
}

std::string Shown(const Json& j) {
    return j.is_string() ? j.get<std::string>() : j.dump();
}

class Run {
public:
    Run(const ScriptRunner::Options& options, std::ostream& out, std::ostream& err)
        : options_(options), out_(out), err_(err) {}

    bool Start() {
        if (!options_.window) setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dataDir_ = options_.dataDir;
        if (dataDir_.empty()) {
            std::string templ = (std::filesystem::temp_directory_path() / "zaotang-script-XXXXXX").string();
            if (!mkdtemp(templ.data())) {
                err_ << "could not make a data folder for the script\n";
                return false;
            }
            dataDir_ = templ;
            ownDataDir_ = true;
        }
        engine::Application::SetPersistentDataPath(dataDir_.string());
        if (options_.dataFolderReady) options_.dataFolderReady();
        engine::DeviceClock::SetFixedSeconds(options_.clock ? *options_.clock
                                                            : engine::DeviceClock::NowUnixSeconds());
        engine::Random::InitState(options_.seed);
        engine::EngineOptions eo;
        eo.headless = !options_.window;
        eo.title = "澡堂美食坊";
        eo.width = options_.window ? options_.windowWidth : 750;
        eo.height = options_.window ? options_.windowHeight : 1334;
        eo.drawFrames = options_.window;
        if (!session_.OpenEngine(eo, err_)) return false;
        return Boot(err_);
    }

    // Also runs after a failed Start or a failed line. The folder goes last, once the session and
    // the preferences are closed; the error code keeps a failed removal from throwing out of the
    // destructor.
    ~Run() {
        session_.Close();
        engine::PlayerPrefs::Close();
        if (ownDataDir_) {
            std::error_code ec;
            std::filesystem::remove_all(dataDir_, ec);
        }
    }

    void Line(const std::string& text) {
        std::string rest = text;
        const std::string cmd = Word(rest);
        if (cmd == "advance") return Advance(ParseSeconds(rest));
        if (cmd == "away") return Away(ParseSeconds(rest));
        if (cmd == "restart") return Restart();
        if (cmd == "click") return Click(rest);
        if (cmd == "expect") return Expect(rest);
        if (cmd == "expect-save") return ExpectSave(rest);
        if (cmd == "set-save") return SetSave(rest);
        if (cmd == "set-pref") return SetPref(rest);
        if (cmd == "type") return Type(rest);
        if (cmd == "key") return Key(rest);
        if (cmd == "tree") return TreeOf(rest);
        if (cmd == "shot") return Shot(rest);
        if (cmd == "wander") return Wander(rest);
        throw Failure{
            "expected a command (advance, away, restart, click, type, expect, expect-save, set-save, "
            "set-pref, key, tree, shot, wander), got \"" +
            cmd + "\""};
    }

private:
    void Step(double dt) {
        const auto start = std::chrono::steady_clock::now();
        // The clock moves before the frame, so code in the frame that reads the time sees the same
        // dt it is handed.
        engine::DeviceClock::Advance(dt);
        session_.engine().Frame(static_cast<float>(dt));
        if (engine::Application::quitRequested())
            throw Failure{"expected the game to keep running, got a quit"};
        // In the window the script plays at the game's own pace, so a person can follow it.
        if (options_.window) std::this_thread::sleep_until(start + std::chrono::duration<double>(dt));
    }

    void Advance(double seconds) {
        constexpr double kFrame = 1.0 / 60;
        // "advance 0.02" runs one frame of 1/60 s and a second of the remaining 0.0033 s. The
        // small threshold keeps a rounding leftover from causing an extra frame, and "advance 0"
        // runs none.
        while (seconds > 1e-9) {
            const double dt = std::min(kFrame, seconds);
            Step(dt);
            seconds -= dt;
        }
    }

    // Imitates the app in the background: the clock jumps between pause and resume with no frame
    // in between, so the game meets the absence as one gap. The zero step then runs the world once
    // without adding time.
    void Away(double seconds) {
        engine::Application::SetPaused(true);
        engine::DeviceClock::Advance(seconds);
        engine::Application::SetPaused(false);
        engine::World::Get().Step(0);
    }

    // The game as a new process of it starts: nothing left of the screens of the run before, the
    // panels registered and the shell's answers made, the stored settings read, the start scene.
    bool Boot(std::ostream& why) {
        GamePanels::RegisterAll();
        engine::PlayerPrefs::Open(AssetData::Instance().PrefsPath());
        if (!session_.Boot(options_.config, why)) return false;
        engine::World::Get().Step(0);
        return true;
    }

    // Quits as closing the window does, then starts the way the game starts.
    void Restart() {
        session_.Close();
        engine::PlayerPrefs::Close();
        std::ostringstream why;
        if (!Boot(why)) throw Failure{"expected the game to start again, got " + why.str()};
    }

    // Turns a missing object into a failed line. The object returned may be hidden, so callers
    // that need it visible check that themselves.
    static engine::GameObject* Need(const std::string& path) {
        if (path.empty()) throw Failure{"expected an object path, got nothing"};
        engine::GameObject* g = ScriptRunner::Find(path);
        if (!g) throw Failure{"expected an object at " + path + ", got none"};
        return g;
    }

    void Click(const std::string& path) {
        engine::GameObject* target = Need(path);
        if (!target->activeInHierarchy()) throw Failure{"expected " + path + " to be shown, got it hidden"};
        engine::RectTransform* rt = target->transform();
        // The press lands on the middle of the target's rectangle, converted from its local
        // coordinates.
        const engine::Vector2 p = rt->TransformPoint(rt->rect().center());
        engine::EventSystem& es = engine::EventSystem::Current();
        engine::GameObject* hit = es.RaycastTop(p);
        // The topmost object at that point must be the target or something inside it, such as a
        // button's label. Anything else covering the target fails the line instead of being
        // clicked through.
        if (!hit || (hit != target && !hit->IsChildOf(target)))
            throw Failure{"expected " + path + " to take the press, got " +
                          (hit ? Describe(hit) : "nothing")};
        es.Click(p);
        engine::World::Get().Step(0);
    }

    // What a tap may change: the objects shown and the texts without figures (a countdown ticks on
    // by itself), on every root.
    static std::multiset<std::string> OnScreen() {
        std::multiset<std::string> seen;
        std::function<void(const engine::GameObject*)> walk = [&](const engine::GameObject* g) {
            if (!g->activeSelf() || g->IsDestroyed()) return;
            std::string line = g->PathFromRoot();
            std::string text = ScriptRunner::ShownText(g);
            if (std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
                line += " " + text;
            seen.insert(line);
            for (int i = 0; i < g->childCount(); ++i) walk(g->GetChild(i));
        };
        for (engine::GameObject* root : engine::Canvas::RootsInDrawOrder()) walk(root);
        return seen;
    }

    // The world screen an object belongs to when that screen is not the one shown ("" otherwise):
    // a tap through the production screen must not reach a decoration of the bathhouse.
    static std::string HiddenScreenOf(const engine::GameObject* g) {
        if (!SceneRoot::Exists() || !UIManager::Exists()) return {};
        const UIManager& ui = *UIManager::Instance();
        const SceneObjType shown = SceneRoot::Instance()->curScreen();
        if (ui.relaxBase && g->IsChildOf(ui.relaxBase->gameObject()) && shown != SceneObjType::Relax)
            return "bathhouse, hidden";
        if (ui.creatBase && g->IsChildOf(ui.creatBase->gameObject()) && shown != SceneObjType::Creat)
            return "production screen, hidden";
        return {};
    }

    // The first text shown on an object or below it, for a report.
    static std::string FirstText(const engine::GameObject* g) {
        if (!g->activeSelf()) return {};
        if (std::string t = ScriptRunner::ShownText(g); !t.empty()) return t;
        for (int i = 0; i < g->childCount(); ++i)
            if (std::string t = FirstText(g->GetChild(i)); !t.empty()) return t;
        return {};
    }

    // `wander TAPS [SEED]`: taps buttons as a curious player does, one a second, each picked at random
    // among the buttons shown that take the press at their middle, now and then the back key. Fails
    // when a button shown answers nothing, a close button or any button lies under another layer's
    // button, a tap reaches the world screen that is not shown, or the rules ask for something no
    // screen answers; lists on the output the taps after which nothing changed.
    void Wander(std::string rest) {
        const std::string count = Word(rest), seedText = Word(rest);
        int taps = 0;
        uint64_t seed = options_.seed;
        if (std::from_chars(count.data(), count.data() + count.size(), taps).ec != std::errc() || taps <= 0)
            throw Failure{"expected a number of taps, got \"" + count + "\""};
        if (!seedText.empty() &&
            std::from_chars(seedText.data(), seedText.data() + seedText.size(), seed).ec != std::errc())
            throw Failure{"expected a seed, got \"" + seedText + "\""};
        std::mt19937_64 pick(seed);
        engine::EventSystem& es = engine::EventSystem::Current();
        for (int t = 0; t < taps; ++t) {
            if (std::vector<std::string> dead = ScreenTour::ButtonsThatAnswerNothing(); !dead.empty())
                throw Failure{"expected every button shown to answer a tap, got " + dead.front()};
            if (std::vector<std::string> covered = ScreenTour::CoveredCloseButtons(); !covered.empty())
                throw Failure{"expected every close button to take a tap, got " + covered.front()};
            if (std::vector<std::string> under = ScreenTour::ButtonsUnderOtherLayers(); !under.empty())
                throw Failure{"expected every button shown to take its own taps, got " + under.front()};
            // The buttons a tap at the middle of their shown part reaches.
            std::vector<std::pair<engine::GameObject*, engine::Vector2>> reachable;
            for (const auto& [button, seen] : ScreenTour::ButtonsShown()) {
                engine::GameObject* g = button->gameObject();
                engine::GameObject* hit = es.RaycastTop(seen.center());
                if (hit && (hit == g || hit->IsChildOf(g))) reachable.emplace_back(g, seen.center());
            }
            const std::multiset<std::string> before = OnScreen();
            std::string what;
            if (reachable.empty() || pick() % 20 == 0) {
                what = "the back key";
                es.Back();
            } else {
                const auto& [button, at] = reachable[pick() % reachable.size()];
                what = button->PathFromRoot();
                if (const std::string hidden = HiddenScreenOf(button); !hidden.empty())
                    throw Failure{"expected taps to reach the screen shown, got " + what + " on the " + hidden};
                if (const std::string label = FirstText(button); !label.empty()) what += " \"" + label + "\"";
                out_ << "wander: " << what << "\n";
                es.Click(at);
            }
            engine::World::Get().Step(0);
            Advance(0.3);  // a passing tip is still up
            const bool early = OnScreen() == before;
            Advance(0.7);  // a closing window is gone
            if (early && OnScreen() == before) out_ << "wander: nothing changed after tapping " << what << "\n";
        }
    }

    void Expect(std::string rest) {
        const std::string path = Word(rest);
        const std::string kind = Word(rest);
        if (kind == "active" || kind == "inactive") {
            engine::GameObject* g = ScriptRunner::Find(path);
            // Find is used rather than Need because a missing object counts as not active:
            // "inactive" passes for it, while "active" fails with "no such object".
            const bool active = g && g->activeInHierarchy();
            if (active != (kind == "active"))
                throw Failure{"expected " + path + " " + kind + ", got " +
                              (g ? (active ? "active" : "inactive") : "no such object")};
            return;
        }
        if (kind == "text" || kind == "contains") {
            const std::string shown = ScriptRunner::ShownText(Need(path));
            // Word has trimmed the expected text, and a script line holds no line break, so a text
            // of several lines is checked with "contains" on a part of it. An empty "text" expects
            // no shown text; an empty "contains" passes for any existing object.
            const bool ok = kind == "text" ? shown == rest : shown.find(rest) != std::string::npos;
            if (!ok)
                throw Failure{"expected " + path + " " + kind + " \"" + rest + "\", got \"" + shown + "\""};
            return;
        }
        throw Failure{"expected active, inactive, text or contains, got \"" + kind + "\""};
    }

    static GameRoot& Root() {
        if (!GameRoot::Exists() || !GameRoot::Instance()->data)
            throw Failure{"expected a save record, got none"};
        return *GameRoot::Instance();
    }

    void ExpectSave(std::string rest) {
        const std::string field = Word(rest);
        const std::string op = Word(rest);
        Json record = recordjson::ToJson(Root().localData());
        const Json* at = Field(record, field);
        if (!at) throw Failure{"expected a save field " + field + ", got none"};
        // For "expect-save gold >= 500" the field is "gold", the operator ">=" and the rest "500",
        // which becomes an integer like the field before the two are compared.
        const Json want = ValueLike(*at, rest);
        if (!Compare(*at, op, want))
            throw Failure{"expected " + field + " " + op + " " + rest + ", got " + Shown(*at)};
    }

    void SetSave(std::string rest) {
        const std::string field = Word(rest);
        GameRoot& root = Root();
        Json record = recordjson::ToJson(root.localData());
        Json* at = Field(record, field);
        if (!at) throw Failure{"expected a save field " + field + ", got none"};
        // Only a single value can be replaced, since one text cannot describe a list or an object,
        // and a null has no kind for ValueLike to follow.
        if (!at->is_primitive() || at->is_null())
            throw Failure{"expected a number, flag or text field, got " + field + " (" + at->type_name() +
                          ")"};
        *at = ValueLike(*at, rest);
        try {
            // The edit was made on a copy, and the assignment happens only after the conversion
            // succeeds, so a refused value leaves the game's record as it was.
            root.data = recordjson::FromJson<LocalData>(record);
        } catch (const std::exception& e) {
            throw Failure{"expected a value the record takes, got " + std::string(e.what())};
        }
        root.SaveData();
        // The record was replaced behind the game's back, so the currency listeners have to be
        // told.
        root.NotifyCurrencyChanged();
    }

    // A quoted value is text; otherwise the value keeps the kind the key holds (a stamp kept as
    // text stays text even when it reads as a number), and a new key holds a whole number as a
    // number, anything else as text.
    void SetPref(std::string rest) {
        const std::string key = Word(rest);
        if (key.empty() || rest.empty()) throw Failure{"expected a key and a value, got \"" + key + "\""};
        if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
            return engine::PlayerPrefs::SetString(key, rest.substr(1, rest.size() - 2));
        constexpr const char* kNoText = "\x01";
        const bool holdsText =
            engine::PlayerPrefs::HasKey(key) && engine::PlayerPrefs::GetString(key, kNoText) != kNoText;
        const bool holdsNumber = engine::PlayerPrefs::HasKey(key) && !holdsText;
        int value = 0;
        auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
        const bool isNumber = ec == std::errc() && p == rest.data() + rest.size();
        if (holdsNumber && !isNumber)
            throw Failure{"expected a whole number for " + key + " (it holds one), got \"" + rest + "\""};
        if (isNumber && !holdsText)
            engine::PlayerPrefs::SetInt(key, value);
        else
            engine::PlayerPrefs::SetString(key, rest);
    }

    // Types into the input field that has the keyboard focus (a click on it gives it the focus).
    void Type(const std::string& text) {
        engine::EventSystem& es = engine::EventSystem::Current();
        if (!es.focus()) throw Failure{"expected an input field with the focus (click one first), got none"};
        es.TextInput(text);
        engine::World::Get().Step(0);
    }

    void Key(const std::string& name) {
        const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
        if (code == SDLK_UNKNOWN)
            throw Failure{"expected a key name (Escape, Return, …), got \"" + name + "\""};
        // Press and release are both sent before the world steps, so the key is tapped and never
        // held. The same event is reused, keeping its key code for the release.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = code;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        session_.engine().HandleEvent(e);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        session_.engine().HandleEvent(e);
        engine::World::Get().Step(0);
    }

    // Hidden objects are left out of the tree, so a path to a hidden object prints nothing and
    // still passes.
    void TreeOf(const std::string& path) {
        if (path.empty()) {
            for (engine::GameObject* r : engine::World::Get().roots()) out_ << ScriptRunner::Tree(r);
            return;
        }
        out_ << ScriptRunner::Tree(Need(path));
    }

    void Shot(const std::string& file) {
        if (file.empty()) throw Failure{"expected a file name, got nothing"};
        std::error_code ec;
        const std::filesystem::path f(file);
        // An error here is ignored on purpose: if the folder is missing, saving the picture fails
        // and is reported below.
        if (f.has_parent_path()) std::filesystem::create_directories(f.parent_path(), ec);
        if (!session_.engine().SaveScreenshot(f))
            throw Failure{"expected " + file + " written, got a failed write"};
    }

    ScriptRunner::Options options_;
    std::ostream& out_;
    std::ostream& err_;
    GameSession session_;
    std::filesystem::path dataDir_;
    bool ownDataDir_ = false;
};
}  // namespace

std::vector<engine::GameObject*> ScriptRunner::FindAll(const std::string& path) {
    std::vector<Segment> segs;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (!part.empty()) segs.push_back(ParseSegment(part));
    std::vector<engine::GameObject*> out;
    std::set<engine::GameObject*> seen;
    if (segs.empty()) return out;
    int shownRoots = 0;
    for (engine::GameObject* r : engine::World::Get().roots()) {
        if (r->IsDestroyed()) continue;
        if (segs[0].name == "**") {
            Walk(r, segs, 0, out, seen);
        } else if (NameMatches(r->name, segs[0].name)) {
            if (segs[0].nth == 0)
                Walk(r, segs, 1, out, seen);
            else if (r->activeSelf() && ++shownRoots == segs[0].nth)
                Walk(r, segs, 1, out, seen);
        }
    }
    std::stable_partition(out.begin(), out.end(),
                          [](engine::GameObject* g) { return g->activeInHierarchy(); });
    return out;
}

// Gives the first active match, a hidden one only when no match is active, and null when there is
// none.
engine::GameObject* ScriptRunner::Find(const std::string& path) {
    auto all = FindAll(path);
    return all.empty() ? nullptr : all.front();
}

std::string ScriptRunner::ShownText(const engine::GameObject* go) {
    auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
    if (!t) return {};
    const std::string& s = t->text();
    std::string out;
    for (size_t i = 0; i < s.size();) {
        // Only the four known tags are removed, opening or closing: "<color=#fff>Hi</color> a<b"
        // becomes "Hi a<b". The part from "=" on is cut before the name is compared, and a "<"
        // without a closing ">" or with another name is copied as it stands.
        if (s[i] == '<') {
            const size_t close = s.find('>', i);
            if (close != std::string::npos) {
                std::string tag = s.substr(i + 1, close - i - 1);
                if (!tag.empty() && tag[0] == '/') tag.erase(0, 1);
                tag = tag.substr(0, tag.find('='));
                if (tag == "color" || tag == "b" || tag == "i" || tag == "size") {
                    i = close + 1;
                    continue;
                }
            }
        }
        out += s[i++];
    }
    return out;
}

std::string ScriptRunner::Tree(const engine::GameObject* go) {
    std::string out;
    // A std::function because the lambda has to call itself by name.
    std::function<void(const engine::GameObject*, int)> walk = [&](const engine::GameObject* g, int depth) {
        // Returning before the children drops the whole branch below a hidden object.
        if (!g->activeInHierarchy()) return;
        out += std::string(static_cast<size_t>(depth) * 2, ' ') + g->name;
        const std::string text = ShownText(g);
        if (!text.empty()) {
            std::string oneLine = text;
            // Line breaks become spaces to keep one output line per object.
            std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
            out += "  \"" + oneLine + "\"";
        }
        out += "\n";
        for (int c = 0; c < g->childCount(); ++c) walk(g->GetChild(c), depth + 1);
    };
    walk(go, 0);
    return out;
}

int ScriptRunner::Run(const std::filesystem::path& script, const Options& options, std::ostream& out,
                      std::ostream& err) {
    std::ifstream in(script);
    if (!in) {
        err << script.string() << ": cannot be read\n";
        return 1;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    ::Run run(options, out, err);
    engine::RequestBase::ClearFaults();
    if (!run.Start()) return 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        // `#` at the start or after a space begins a comment (a colour such as #fff in a text stays).
        for (size_t h = line.find('#'); h != std::string::npos; h = line.find('#', h + 1))
            if (h == 0 || line[h - 1] == ' ' || line[h - 1] == '\t') {
                line.erase(h);
                break;
            }
        line = Trim(line);
        if (line.empty()) continue;
        try {
            run.Line(line);
            // A request of the rules nobody answered is a feature silently dead: the line that
            // made it fails, as a test does.
            if (const auto& faults = engine::RequestBase::Faults(); !faults.empty()) {
                const std::string name = faults.front();
                engine::RequestBase::ClearFaults();
                throw Failure{"expected every request of the rules answered, got \"" + name + "\" unanswered"};
            }
        } catch (const Failure& f) {
            err << script.string() << ":" << (i + 1) << ": " << f.message << "\n";
            return 1;
        }
    }
    return 0;
}
