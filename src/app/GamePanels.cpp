/*
 * Gives the panel manager the type of each panel class listed here and, midway, has the answers to
 * the tip and reward requests set. Each registration passes a class as a template argument rather
 * than a panel object. Other wiring then opens panels by type or by a string such as
 * "WorkerPanel". The string form leans on this list, since no compiler check ties a string to a
 * class.
 */
#include "app/GamePanels.h"

#include "production/CreatPanel.h"
#include "production/Creat_SelectPanel.h"
#include "production/QuickCreatPanel.h"
#include "production/WareHousePanel.h"
#include "bathhouse/RelaxationMapPanel.h"
#include "bathhouse/RelaxationPanel.h"
#include "bathhouse/RelaxationUpLevelPanel.h"
#include "ui/GuanzhuPanel.h"
#include "ui/HelpPanel.h"
#include "ui/LocalAdPanel.h"
#include "ui/PopTips.h"
#include "ui/PrivacyPanel.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"
#include "orders/BOSSOrderPanel.h"
#include "orders/OrderPanel.h"
#include "orders/OutFoodOrderPanel.h"
#include "masterchef/MaxOrderPanel.h"
#include "ui/BottomPanel.h"
#include "ui/NoticePanel.h"
#include "staff/HandBookPanel.h"
#include "staff/RecruitPanel.h"
#include "staff/SkillCardPanel.h"
#include "staff/WorkerPanel.h"
#include "staff/WorkerSelectPanel.h"
#include "ui/TopBarPanel.h"
#include "rewards/AddSpeedDiamondPanel.h"
#include "app/GameWiring.h"
#include "rewards/ComGetRewardPanel.h"
#include "rewards/DoubleGetDiamondPanel.h"
#include "rewards/SupplyPanel.h"
#include "tasks/GameTaskPanel.h"
#include "tasks/GuidePanel.h"
#include "shop/HuodongPanel.h"
#include "shop/OfflineBenefitPanel.h"
#include "shop/OnlinePanel.h"
#include "shop/PassPanel.h"
#include "shop/SaveBankPanel.h"
#include "shop/SevenSignPanel.h"
#include "events/GameEventPanel.h"
#include "events/LaoshuEventPopPanel.h"
#include "shop/ShopPanel.h"
#include "shop/ZhuanpanPanel.h"

// A new panel class needs its own line here. Leaving it out still compiles, and the gap shows only
// once something asks for that panel by name.
void GamePanels::RegisterAll() {
    UIManager::RegisterPanel<TipsPanel>();
    UIManager::RegisterPanel<PopTips>();
    UIManager::RegisterPanel<HelpPanel>();
    UIManager::RegisterPanel<GuanzhuPanel>();
    UIManager::RegisterPanel<TopBarPanel>();
    UIManager::RegisterPanel<BottomPanel>();
    UIManager::RegisterPanel<LocalAdPanel>();
    UIManager::RegisterPanel<PrivacyPanel>();
    UIManager::RegisterPanel<NoticePanel>();
    UIManager::RegisterPanel<RecruitPanel>();
    // The staff wiring opens this one through the string "WorkerPanel" and casts the result to the
    // class; when the cast gives null, its follow-up click is skipped.
    UIManager::RegisterPanel<WorkerPanel>();
    UIManager::RegisterPanel<WorkerSelectPanel>();
    UIManager::RegisterPanel<HandBookPanel>();
    UIManager::RegisterPanel<SkillCardPanel>();
    UIManager::RegisterPanel<CreatPanel>();
    UIManager::RegisterPanel<Creat_SelectPanel>();
    UIManager::RegisterPanel<QuickCreatPanel>();
    UIManager::RegisterPanel<WareHousePanel>();
    UIManager::RegisterPanel<RelaxationPanel>();
    UIManager::RegisterPanel<RelaxationUpLevelPanel>();
    UIManager::RegisterPanel<RelaxationMapPanel>();
    UIManager::RegisterPanel<ComGetRewardPanel>();
    // TipsPanel and ComGetRewardPanel, which the tip and reward answers open, are already
    // registered above. Those answers run when a request arrives, not during this call, so nothing
    // is shown here.
    GameWiring::ConnectShell();
    UIManager::RegisterPanel<GameTaskPanel>();
    UIManager::RegisterPanel<GuidePanel>();
    UIManager::RegisterPanel<SupplyPanel>();
    UIManager::RegisterPanel<AddSpeedDiamondPanel>();
    UIManager::RegisterPanel<DoubleGetDiamondPanel>();
    UIManager::RegisterPanel<OrderPanel>();
    UIManager::RegisterPanel<BOSSOrderPanel>();
    UIManager::RegisterPanel<OutFoodOrderPanel>();
    UIManager::RegisterPanel<MaxOrderPanel>();
    UIManager::RegisterPanel<OfflineBenefitPanel>();
    UIManager::RegisterPanel<SaveBankPanel>();
    UIManager::RegisterPanel<SevenSignPanel>();
    UIManager::RegisterPanel<OnlinePanel>();
    UIManager::RegisterPanel<PassPanel>();
    UIManager::RegisterPanel<HuodongPanel>();
    UIManager::RegisterPanel<GameEventPanel>();
    UIManager::RegisterPanel<LaoshuEventPopPanel>();
    UIManager::RegisterPanel<ShopPanel>();
    UIManager::RegisterPanel<ZhuanpanPanel>();
}
