/*
 * Gives each object a unique id and a shared anchor, whose target the destructor nulls for
 * surviving handles.
 */
#include "engine/Object.h"

#include <atomic>

namespace engine {
namespace {
uint64_t NextId() {
    static uint64_t next = 1;
    return next++;
}
}  // namespace

Object::Object() : anchor_(std::make_shared<Anchor>(Anchor{this})), id_(NextId()) {}
Object::Object(const Object&) : Object() {}
Object::~Object() {
    if (anchor_) anchor_->target = nullptr;
}

}  // namespace engine
