/*
 * Moves a group of guests and a row of line objects between fixed points, in steps of kStepSeconds
 * with a glide of kMoveSeconds at the start of each. Awake collects the points, Build creates the
 * guests once and takes the first step, and Advance must then be called with the elapsed time.
 * StepAll picks the next target of an object, MoveTo records it as a walk, and Advance
 * interpolates the walks.
 */
#include "bathhouse/RelaxaFlow.h"

#include <algorithm>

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
}  // namespace

void RelaxaFlow::Awake() {
    pathNodes = ChildrenOf(gameObject()->Find("Path"));
    moveLineList = ChildrenOf(gameObject()->Find("Targets"));
    lineObjTrans = ChildrenOf(gameObject()->Find("Line"));
}

void RelaxaFlow::Start() {
    Build();
}

void RelaxaFlow::Build() {
    // Without path nodes nothing is built and started_ stays false, so Advance tries again on its
    // next call.
    if (started_ || pathNodes.empty()) return;
    started_ = true;
    engine::GameObject* crowd = engine::GameObject::Create("Guests", gameObject());
    for (int32_t i = 0; i < kGuests; ++i) {
        engine::GameObject* g = engine::GameObject::Create("Guest" + std::to_string(i + 1), crowd);
        g->transform()->SetSizeDelta({76, 76});
        auto* img = g->AddComponent<engine::Image>();
        img->SetSprite("guest" + std::to_string(i % 6 + 1));
        img->raycastTarget = false;
        g->transform()->SetPosition(pathNodes.front()->position());
        g->SetActive(false);
        guests.push_back(g->transform());
        // Negative steps delay the start: StepAll counts them up to 0 first, so index i leaves on
        // call i + 1. Guest3, starting at -2, first moves on the third call.
        guestSteps.push_back(-i);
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
        // Walks still under way end on their targets, so the next glide starts from a node even
        // after a long dt. A dt of 4 from zero makes two steps and keeps 1 second.
        for (Walk& w : walks_) w.who->SetPosition(w.to);
        walks_.clear();
        StepAll();
    }
    for (Walk& w : walks_) {
        w.t = std::min(kMoveSeconds, w.t + dt);
        const float k = w.t / kMoveSeconds;
        w.who->SetPosition(w.from + (w.to - w.from) * k);
    }
    std::erase_if(walks_, [](const Walk& w) { return w.t >= kMoveSeconds; });
}

void RelaxaFlow::MoveTo(engine::Transform* who, engine::Transform* where, bool jump) {
    // An older walk of the same object would keep pulling it to another target.
    std::erase_if(walks_, [who](const Walk& w) { return w.who == who; });
    if (jump) {
        who->SetPosition(where->position());
        return;
    }
    walks_.push_back({who, who->position(), where->position(), 0});
}

void RelaxaFlow::StepAll() {
    const int32_t last = static_cast<int32_t>(pathNodes.size()) - 1;
    for (size_t i = 0; i < guests.size(); ++i) {
        int32_t& step = guestSteps[i];
        if (step < 0) {
            step += 1;
            continue;
        }
        if (step < last) {
            step += 1;
            MoveTo(guests[i], pathNodes[static_cast<size_t>(step)], false);
        } else {
            step = 0;
            MoveTo(guests[i], pathNodes.front(), true);
        }
        // The first node is the door: a guest waiting there is inside.
        guests[i]->gameObject()->SetActive(step > 0 || last == 0);
    }
    const int32_t targets = static_cast<int32_t>(moveLineList.size());
    for (size_t j = 0; j < lineObjTrans.size() && targets > 0; ++j) {
        int32_t& step = lineSteps[j];
        // Line objects walk no further than target 7: with ten targets, step 7 jumps back to 0;
        // with five, step 4 does.
        if (step > 6 || step + 1 >= targets) {
            step = 0;
            MoveTo(lineObjTrans[j], moveLineList.front(), true);
        } else {
            step += 1;
            MoveTo(lineObjTrans[j], moveLineList[static_cast<size_t>(step)], false);
        }
    }
}
