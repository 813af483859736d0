/*
 * Builds sprite names from a worker's rank and id and hands them to the resource manager to set on
 * the images.
 */
#include "staff/StaffViews.h"

#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Image.h"
#include "services/ResourcesManager.h"

namespace StaffViews {

void SetSprite(engine::Image* image, const std::string& name) {
    ResourcesManager::Instance()->SetSprite(image, name);
}

void SetHead(engine::GameObject* head, const WorkerUseData& use) {
    engine::TemplateBinder bind(head);
    SetSprite(bind.Get<engine::Image>(""), use.rank + "_headic");
    SetSprite(bind.Get<engine::Image>("Pic"), std::to_string(use.id) + "_half");
    auto* rank = bind.Get<engine::Image>("RankIc");
    SetSprite(rank, use.rank + "ic");
    // Sized after the sprite is set, because the native size is that of the current sprite.
    rank->SetNativeSize();
}

}  // namespace StaffViews
