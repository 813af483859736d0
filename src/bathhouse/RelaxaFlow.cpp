/*
 * Moves guests along lanes of scene nodes and the line objects from target to target. Awake
 * collects the nodes, and Build creates the guests once, from Start or else from the first Advance
 * that finds lanes. Advance cuts time into steps: at each one StepAll picks the next places and
 * MoveTo queues a walk, and in between the queued walks glide on. The order of the scene's
 * children is the order of the path.
 */
#include "bathhouse/RelaxaFlow.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "bathhouse/RelaxationMap.h"
#include "bathhouse/RelaxationObjItem.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"

namespace {
std::vector<engine::Transform*> ChildrenOf(engine::GameObject* parent) {
    std::vector<engine::Transform*> out;
    if (!parent) return out;
    for (int i = 0; i < parent->childCount(); ++i) out.push_back(parent->GetChild(i)->transform());
    return out;
}

// "U7" stands in decoration 7; any other node lies on the lane.
int32_t UseId(const std::string& name) {
    int32_t id = 0;
    if (name.size() < 2 || name[0] != 'U') return 0;
    auto [p, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), id);
    // The whole rest of the name has to be a number in range: "U7" gives 7, while "U7a" gives 0.
    return ec == std::errc() && p == name.data() + name.size() ? id : 0;
}
}  // namespace

void RelaxaFlow::Awake() {
    if (engine::GameObject* all = gameObject()->Find("Lanes")) {
        for (engine::Transform* laneObj : ChildrenOf(all)) {
            Lane lane;
            lane.nodes = ChildrenOf(laneObj->gameObject());
            for (engine::Transform* n : lane.nodes) lane.useIds.push_back(UseId(n->gameObject()->name));
            // A lane needs a door and at least one place to go; StepGuest relies on that when it
            // takes the node after the first.
            if (lane.nodes.size() >= 2) lanes.push_back(std::move(lane));
        }
    }
    moveLineList = ChildrenOf(gameObject()->Find("Targets"));
    lineObjTrans = ChildrenOf(gameObject()->Find("Line"));
}

void RelaxaFlow::Start() {
    Build();
}

// A missing map or item counts as not built, so guests pass such a place by.
bool RelaxaFlow::Built(int32_t id) const {
    engine::GameObject* mapObj = gameObject()->parent();
    auto* map = mapObj ? mapObj->GetComponent<RelaxationMap>() : nullptr;
    RelaxationObjItem* item = map ? map->Item(id) : nullptr;
    return item && item->Level() >= 1;
}

void RelaxaFlow::Build() {
    // Without lanes started_ stays false, so Advance tries again later.
    if (started_ || lanes.empty()) return;
    started_ = true;
    // Over the map's pictures, so a guest sits in the pool rather than under it; the lanes keep
    // them off the signs and buttons.
    engine::GameObject* mapObj = gameObject()->parent();
    engine::GameObject* crowd = engine::GameObject::Create("Guests", mapObj ? mapObj : gameObject());
    crowd->SetAsLastSibling();
    // Each lane gets its share of the guests, the longer lanes more; on a lane they come out of
    // the door one step apart.
    size_t nodesInAll = 0;
    for (const Lane& l : lanes) nodesInAll += l.nodes.size();
    std::vector<int32_t> onLane(lanes.size(), 0);
    for (int32_t i = 0; i < kGuests; ++i) {
        size_t lane = 0;
        double best = -1;
        for (size_t k = 0; k < lanes.size(); ++k) {
            // The guest goes to the lane furthest below its share. If kGuests were 6, lanes of 10
            // and 5 nodes would end up with 4 and 2.
            const double room = static_cast<double>(lanes[k].nodes.size()) / static_cast<double>(nodesInAll) * kGuests -
                                onLane[k];
            if (room > best) best = room, lane = k;
        }
        engine::GameObject* obj = engine::GameObject::Create("Guest" + std::to_string(i + 1), crowd);
        obj->transform()->SetSizeDelta({kGuestW, kGuestH});
        Guest g;
        g.who = obj->transform();
        g.image = obj->AddComponent<engine::Image>();
        g.look = "guest" + std::to_string(i % 6 + 1);
        g.image->SetSprite(g.look);
        g.image->SetPreserveAspect(true);
        g.image->raycastTarget = false;
        g.lane = lane;
        // A negative step is a wait. The lane's first guest sets off at once; the second starts at
        // -2, waits through two steps and leaves on the third.
        g.step = -(onLane[lane] * 2);
        ++onLane[lane];
        g.who->SetPosition(lanes[lane].nodes.front()->position());
        obj->SetActive(false);
        guests.push_back(g);
    }
    for (size_t j = 0; j < lineObjTrans.size(); ++j) {
        lineSteps.push_back(static_cast<int32_t>(j));
        if (j < moveLineList.size()) lineObjTrans[j]->SetPosition(moveLineList[j]->position());
    }
    StepAll();
}

void RelaxaFlow::Advance(float dt) {
    if (!started_) Build();
    if (!started_ || dt <= 0) return;
    sinceStep_ += dt;
    while (sinceStep_ >= kStepSeconds) {
        sinceStep_ -= kStepSeconds;
        // Unfinished walks are put at their ends first, because the next walk starts from the
        // current position. A long frame can pass through several steps here.
        for (Walk& w : walks_) w.who->SetPosition(w.to);
        walks_.clear();
        StepAll();
    }
    for (Walk& w : walks_) {
        // The cap makes the last move land at the full distance before the walk is removed below.
        w.t = std::min(kMoveSeconds, w.t + dt);
        const float k = w.t / kMoveSeconds;
        const float bob = w.steps ? kStepBob * std::fabs(std::sin(k * engine::Mathf::PI * kBobsPerMove)) : 0;
        w.who->SetPosition(w.from + (w.to - w.from) * k + engine::Vector3{0, bob, 0});
    }
    std::erase_if(walks_, [](const Walk& w) { return w.t >= kMoveSeconds; });
}

void RelaxaFlow::MoveTo(engine::Transform* who, const engine::Vector3& where, bool jump, bool steps) {
    // Each object has one walk at most. A jump drops it too, or the old walk would pull the object
    // back.
    std::erase_if(walks_, [who](const Walk& w) { return w.who == who; });
    if (jump) {
        who->SetPosition(where);
        return;
    }
    walks_.push_back({who, who->position(), where, 0, steps});
}

void RelaxaFlow::StepGuest(Guest& g) {
    const Lane& lane = lanes[g.lane];
    const int32_t last = static_cast<int32_t>(lane.nodes.size()) - 1;
    if (g.step < 0) {
        g.step += 1;
        return;
    }
    if (g.stay > 0 && --g.stay > 0) {
        g.image->SetSprite(g.look + "_rest");  // sat down, using it a moment
        return;
    }
    g.image->SetSprite(g.look);
    if (g.step >= last) {
        // Back in through the door, out again next step.
        g.step = 0;
        MoveTo(g.who, lane.nodes.front()->position(), true);
        g.who->gameObject()->SetActive(false);
        return;
    }
    int32_t next = g.step + 1;
    // The search stops at the last node, which is taken even if nothing is built there.
    while (next < last && lane.useIds[static_cast<size_t>(next)] > 0 && !Built(lane.useIds[static_cast<size_t>(next)]))
        ++next;  // nothing built there to use
    g.step = next;
    MoveTo(g.who, lane.nodes[static_cast<size_t>(next)]->position(), false, true);
    g.who->gameObject()->SetActive(true);
    // The next step already counts one off, so the extra one gives exactly kUseSteps steps of rest
    // before the guest walks on.
    if (lane.useIds[static_cast<size_t>(next)] > 0) g.stay = kUseSteps + 1;
}

void RelaxaFlow::StepAll() {
    for (Guest& g : guests) StepGuest(g);
    const int32_t targets = static_cast<int32_t>(moveLineList.size());
    for (size_t j = 0; j < lineObjTrans.size() && targets > 0; ++j) {
        int32_t& step = lineSteps[j];
        // Index 7 is the furthest reached, or the last target if there are fewer; with 5 targets
        // an object goes from 4 back to 0.
        if (step > 6 || step + 1 >= targets) {
            step = 0;
            MoveTo(lineObjTrans[j], moveLineList.front()->position(), true);
        } else {
            step += 1;
            MoveTo(lineObjTrans[j], moveLineList[static_cast<size_t>(step)]->position(), false);
        }
    }
}
