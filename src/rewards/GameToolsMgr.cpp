/*
 * Changes the boost items held in the save's gameToolsData. Adding, reducing and using share one
 * lookup and end by saving; for an unknown kind they stop before the save.
 */
#include "rewards/GameToolsMgr.h"

#include <limits>
#include <string>

#include "core/GameRoot.h"
#include "save/ToolData.h"
#include "ui/TipsPanel.h"

// The pointer leads into the save's own map, so writes through it change the save. Use it at once
// and don't keep it.
ToolData* GameToolsMgr::GetToolsById(int32_t id) {
    auto& tools = GameRoot::Instance()->localData().gameToolsData;
    auto it = tools.find(id);
    if (it == tools.end()) {
        TipsPanel::Show("不存在id为" + std::to_string(id) + "的道具");
        return nullptr;
    }
    return &it->second;
}

void GameToolsMgr::AddToolById(int32_t id) {
    ToolData* tool = GetToolsById(id);
    if (!tool) return;
    if (tool->num < std::numeric_limits<int32_t>::max()) ++tool->num;
    GameRoot::Instance()->SaveData();
}

void GameToolsMgr::ReduceToolById(int32_t id) {
    ToolData* tool = GetToolsById(id);
    if (!tool) return;
    if (tool->num <= 0)
        TipsPanel::Show("用完了，真的没有了，你再瞅瞅？");
    else
        --tool->num;
    GameRoot::Instance()->SaveData();
}

void GameToolsMgr::UseToolById(int32_t id) {
    ToolData* tool = GetToolsById(id);
    if (!tool) return;
    // Only the flag is set; the count is lowered separately by ReduceToolById.
    tool->isUsing = true;
    GameRoot::Instance()->SaveData();
}

bool GameToolsMgr::IsToolInUse(int32_t id) const {
    const auto& tools = GameRoot::Instance()->localData().gameToolsData;
    // Does its own lookup because GetToolsById would show a tip for a missing kind; here that is
    // simply false.
    auto it = tools.find(id);
    return it != tools.end() && it->second.isUsing;
}
