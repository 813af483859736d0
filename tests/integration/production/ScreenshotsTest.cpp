#include "ProductionFixture.h"

#include <cstdlib>
#include <filesystem>

namespace {
// Screens worth a look: written to ZT_SHOT_DIR when it is set (or the test's temporary folder).
std::filesystem::path ShotDir() {
    const char* dir = std::getenv("ZT_SHOT_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "zt_production_shots";
}
}  // namespace

TEST_F(ProductionTest, ScreenShowsProducingReadyAndLockedLines) {
    data().soft = 8;
    mgr_->UnlockCreatLine(2);
    PutBatch(1, 1, 1, 3, 30, 5);
    PutBatch(2, 1, 101, 3, 15, 20);
    game_.Advance(1.2);
    EXPECT_EQ(mgr_->GetCreatLineObj(1)->status(), CreatLineObj::Status::Producing);
    EXPECT_EQ(mgr_->GetCreatLineObj(2)->status(), CreatLineObj::Status::Ready);
    EXPECT_TRUE(game_.Active("World/creatBase/CreatScene(Clone)/unlock2"));
    EXPECT_FALSE(game_.Active("World/creatBase/CreatScene(Clone)/order3"));
    EXPECT_TRUE(game_.Screenshot(ShotDir() / "production_screen.png"));
}
