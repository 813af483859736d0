/*
 * Dresses one card from a staff description: effects and outline follow the rank text, and sprite
 * names are built from rank and id, such as "SRic" or "1005_whole".
 */
#include "staff/WorkerDrawItem.h"

#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ResourcesManager.h"

void WorkerDrawItem::Bind() {
    if (bound_) return;
    bound_ = true;
    engine::TemplateBinder bind(gameObject());
    bgImg = bind.Get<engine::Image>("Bg");
    picImg = bind.Get<engine::Image>("Pic");
    rankImg = bind.Get<engine::Image>("RankIc");
    nameText = bind.Get<engine::Text>("NameBar/Name");
    nameOutline = bind.Get<engine::Outline>("NameBar/Name");
    newTag = bind.Object("NewTag");
    streamer = bind.Object("Streamer");
    light = bind.Object("Light");
}

void WorkerDrawItem::SetGetCardData(const WorkerUseData& data, int isNew) {
    Bind();
    cardData = data;
    nameText->SetText(data.name);
    const std::string& rank = data.rank;
    // Each branch sets both effects, because a reused card still carries the state of its former
    // rank.
    if (rank == "N" || rank == "R") {
        streamer->SetActive(false);
        light->SetActive(false);
    } else if (rank == "SR" || rank == "SSR") {
        streamer->SetActive(true);
        light->SetActive(false);
    } else if (rank == "UR") {
        streamer->SetActive(true);
        light->SetActive(true);
    }
    engine::Color c;
    // The outline changes only when ForRank returns true; otherwise the present colour stays.
    if (ForRank(rank, c)) nameOutline->effectColor = c;
    newTag->SetActive(isNew == 1);
    ResourcesManager& res = *ResourcesManager::Instance();
    res.SetSprite(rankImg, rank + "ic");
    // Native size comes from the sprite, so this follows the icon's sprite change.
    rankImg->SetNativeSize();
    res.SetSprite(picImg, std::to_string(data.id) + "_whole");
    res.SetSprite(bgImg, rank + "_cardBg");
}
