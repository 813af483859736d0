/*
 * One engine lives as long as a test suite, while the world and canvas are rebuilt for each test
 * and cleared after it. Derived fixtures look up canvas layers, place boxes under them and advance
 * time by hand, so nothing moves between steps.
 */
#pragma once
// A headless engine shared by the UI tests; every test starts from an empty world.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace enginetest {

class HeadlessEngine : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine_ = new engine::Engine();
        engine::EngineOptions o;
        o.headless = true;
        o.width = 750;
        o.height = 1334;
        ASSERT_TRUE(engine_->Init(o));
    }
    static void TearDownTestSuite() {
        // The world is emptied while the engine still exists, so no object outlives it.
        engine::World::Get().Reset();
        delete engine_;
        engine_ = nullptr;
    }
    void SetUp() override {
        engine::World::Get().Reset();
        canvas_ = engine::Canvas::Create();
        // Runs one frame on the new canvas without any time passing.
        engine_->Frame(0);
    }
    void TearDown() override { engine::World::Get().Reset(); }

    engine::GameObject* Layer(const char* name) const { return canvas_->gameObject()->Find(name); }
    static engine::GameObject* Box(const char* name, engine::GameObject* parent, engine::Vector2 pos,
                                   engine::Vector2 size) {
        auto* g = engine::GameObject::Create(name, parent);
        g->transform()->SetAnchoredPosition(pos);
        g->transform()->SetSizeDelta(size);
        return g;
    }
    static engine::EventSystem& Input() { return engine::EventSystem::Current(); }
    static void Step(float dt = 1.0f / 60) { engine_->Frame(dt); }

    // Static because the suite-level setup and teardown have no fixture object to work on.
    static inline engine::Engine* engine_ = nullptr;
    engine::Canvas* canvas_ = nullptr;
};

}  // namespace enginetest
