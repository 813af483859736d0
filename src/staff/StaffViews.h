#pragma once
#include <string>

#include "staff/WorkerUseData.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

// Pictures shared by the staff lists: a head with its rank frame and icon.
namespace StaffViews {
// Head frame rank + "_headic", head picture id + "_half", rank icon rank + "ic" at its native size.
void SetHead(engine::GameObject* head, const WorkerUseData& use);
void SetSprite(engine::Image* image, const std::string& name);
}  // namespace StaffViews
