#include "app/GamePanels.h"

#include "ui/GuanzhuPanel.h"
#include "ui/HelpPanel.h"
#include "ui/PopTips.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"
#include "ui/BottomPanel.h"
#include "ui/TopBarPanel.h"

void GamePanels::RegisterAll() {
    UIManager::RegisterPanel<TipsPanel>("TipsPanel");
    UIManager::RegisterPanel<PopTips>("PopTips");
    UIManager::RegisterPanel<HelpPanel>("HelpPanel");
    UIManager::RegisterPanel<GuanzhuPanel>("GuanzhuPanel");
    UIManager::RegisterPanel<TopBarPanel>("TopBarPanel");
    UIManager::RegisterPanel<BottomPanel>("BottomPanel");
}
