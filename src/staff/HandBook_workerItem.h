#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "staff/StaffStyle.h"
#include "staff/WorkerMgr.h"

namespace engine {
class GameObject;
class Image;
class Outline;
class Text;
}  // namespace engine

// One staff member in the handbook: owned ones bright with a one-time gift box (the gift is the
// staff rules', WorkerMgr), the others grey with the way to obtain them.
class HandBook_workerItem : public engine::Behaviour, public RankColors {
public:
    static constexpr int32_t kGiftDiamonds = WorkerMgr::kHandBookGiftDiamonds;

    int32_t workerId = 0;
    engine::Image* bgImg = nullptr;
    engine::Image* rankImg = nullptr;
    engine::Image* picImg = nullptr;
    engine::Text* nameText = nullptr;
    engine::Outline* nameOutline = nullptr;
    engine::GameObject* box = nullptr;
    engine::GameObject* grey = nullptr;

    void SetData(int32_t id);
    void BoxClick();
    bool Owned() const;

    static std::string GiftKey(int32_t id);
    static const char* SourceCaption(int32_t sourceFrom);

protected:
    void Awake() override { Bind(); }

private:
    // Parts are found on first use: an entry made under a hidden list wakes only when shown.
    void Bind();
    bool bound_ = false;
};
