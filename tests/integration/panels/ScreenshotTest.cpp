#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "app/PanelPreview.h"
#include "engine/GameObject.h"

namespace {
struct Shot {
    std::string panel, sample;
    std::string Label() const { return sample.empty() ? panel : panel + "-" + sample; }
};

// Every registered panel with each of the samples it offers.
std::vector<Shot> AllSamples() {
    GameHarness h;
    std::vector<Shot> shots;
    for (const std::string& name : UIManager::PanelNames()) {
        UIBase* panel = h.ui().OpenUI(name, h.ui().popTrans);
        if (!panel) {
            ADD_FAILURE() << name << ": " << h.ui().openError;
            continue;
        }
        for (const std::string& sample : panel->SampleNames()) shots.push_back({name, sample});
    }
    return shots;
}
}  // namespace

// Every panel of the game opens with its sample data, finds every part it binds in its template,
// and is drawn to <build>/screenshots/panel-<Name>[-<Sample>].png for a look.
TEST(Screenshots, EveryPanelOpensWithEachSampleAndIsDrawn) {
    const auto dir = testpaths::BinaryDir() / "screenshots";
    const std::vector<Shot> shots = AllSamples();
    ASSERT_FALSE(shots.empty());
    HarnessOptions o;
    o.width = 750;
    o.height = 1334;
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.Label());
        GameHarness h(o);
        EXPECT_EQ(PanelPreview::Show(s.panel + ":" + s.sample), "");
        h.Advance(0.6);  // past the fade-in
        EXPECT_TRUE(h.Active(s.panel));
        const auto file = dir / ("panel-" + s.Label() + ".png");
        ASSERT_TRUE(h.Screenshot(file));
        EXPECT_GT(std::filesystem::file_size(file), 10000u);
    }
}
