/*
 * Builds the shared tween sequences and hands them to the caller. Each preset returns null for a
 * null target and kills the target's running tweens before it builds new ones, so two presets do
 * not fight over one property. Only the guide hand is also remembered here.
 */
#include "services/TweenMgr.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/WidgetTweens.h"
#include "engine/ui/Image.h"

namespace tw = engine::tween;

namespace {
TweenMgr::Seq PopIn(engine::Transform* t) {
    auto seq = tw::Sequence::Create();
    seq->Append(tw::Scale(t, 1.05f, 0.15f));
    seq->Append(tw::Scale(t, 0.95f, 0.15f));
    seq->Append(tw::Scale(t, 1.0f, 0.05f));
    // Ties the whole sequence to t, so that a later Kill on the same transform reaches it.
    seq->SetTarget(t);
    return seq;
}
}  // namespace

TweenMgr::Seq TweenMgr::UIPanelDoScale(engine::Transform* target) {
    if (!target) return nullptr;
    tw::Kill(target);
    return PopIn(target);
}

TweenMgr::Seq TweenMgr::DoScallByBox(engine::Transform* target) {
    if (!target) return nullptr;
    tw::Kill(target);
    auto seq = PopIn(target);
    seq->SetLoops(-1);
    return seq;
}

void TweenMgr::DoKillSequence(const Seq& seq) {
    if (seq) seq->Kill();
}

TweenMgr::Seq TweenMgr::UpLevelImg(engine::Image* sprite) {
    if (!sprite) return nullptr;
    engine::Transform* t = sprite->transform();
    tw::Kill(t);
    // The tint runs on the image and not on its transform, so both need a Kill.
    tw::Kill(sprite);
    const engine::Color base = sprite->color();
    auto seq = tw::Sequence::Create();
    seq->Append(tw::Scale(t, 1.05f, 0.1f));
    // Join runs the tint alongside the scale step just appended; the whole flash takes 0.1 + 0.05
    // + 0.01 = 0.16 s.
    seq->Join(tw::ColorTo(sprite, engine::Color{1.0f, 0.95f, 0.55f, base.a}, 0.1f));
    seq->Append(tw::Scale(t, 0.95f, 0.05f));
    seq->Join(tw::ColorTo(sprite, base, 0.05f));
    seq->Append(tw::Scale(t, 1.0f, 0.01f));
    seq->SetTarget(t);
    return seq;
}

TweenMgr::Seq TweenMgr::UpLevelFinger(engine::Transform* target) {
    if (!target) return nullptr;
    tw::Kill(target);
    auto seq = tw::Sequence::Create();
    seq->Append(tw::LocalMove(target, {-0.2f, 0.2f, 0}, 0.8f));
    // Both positions are absolute, so the target should rest at its local origin.
    seq->Append(tw::LocalMove(target, {0, 0, 0}, 0.8f));
    seq->SetLoops(-1);
    seq->SetTarget(target);
    return seq;
}

// One guide hand runs at a time: the previous one is killed before the null check, so passing null
// just stops it.
TweenMgr::Seq TweenMgr::GuideFinger(engine::Transform* target) {
    if (guideSeq_) guideSeq_->Kill();
    guideSeq_ = nullptr;
    if (!target) return nullptr;
    tw::Kill(target);
    const float x = target->anchoredPosition().x;
    auto seq = tw::Sequence::Create();
    seq->Append(tw::AnchorMoveX(target, x + 10, 0.2f));
    seq->Append(tw::AnchorMoveX(target, x - 10, 0.2f));
    // From x = 100 the hand goes to 110, then 90; Yoyo plays the next round backwards instead of
    // jumping to the start.
    seq->SetLoops(-1, tw::LoopType::Yoyo);
    seq->SetTarget(target);
    guideSeq_ = seq;
    return seq;
}
