/*
 * Registers four panel classes under the names passed to UIManager::OpenUI, as the bottom bar does
 * with "GuanzhuPanel".
 */
#include "GamePanels.h"

#include "GuanzhuPanel.h"
#include "HelpPanel.h"
#include "PopTips.h"
#include "TipsPanel.h"
#include "UIManager.h"

void GamePanels::RegisterAll() {
    UIManager::RegisterPanel<TipsPanel>("TipsPanel");
    UIManager::RegisterPanel<PopTips>("PopTips");
    UIManager::RegisterPanel<HelpPanel>("HelpPanel");
    UIManager::RegisterPanel<GuanzhuPanel>("GuanzhuPanel");
}
