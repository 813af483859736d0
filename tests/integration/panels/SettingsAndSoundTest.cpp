/*
 * Checks that the music and effect switches act on the audio system, the stored preferences and
 * the button texts together. Each test starts a harness with one switch off, plays sounds through
 * AudioMgr, then flips the switch in HelpPanel and looks at the result. Muted music keeps running
 * at volume 0, while muted effects are not started at all.
 */
#include <gtest/gtest.h>

#include "services/AudioMgr.h"
#include "save/DataObject.h"
#include "GameHarness.h"
#include "ui/HelpPanel.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using engine::AudioSystem;
using engine::PlayerPrefs;

TEST(Sound, MusicSwitchedOffKeepsNewMusicPlayingSilently) {
    HarnessOptions o;
    o.music = false;
    GameHarness h(o);
    AudioMgr::Instance()->PlayBgm(AudioMgr::RelaxBgm);
    // The second call must replace the clip even while nothing is heard, or the wrong music would
    // sound once the switch is turned on.
    AudioMgr::Instance()->PlayBgm(AudioMgr::CreatingBgm);
    EXPECT_EQ(AudioSystem::Main().MusicName(), "CreatingBgm");
    EXPECT_TRUE(AudioSystem::Main().MusicPlaying());
    EXPECT_EQ(AudioSystem::Main().MusicVolume(), 0.0f);

    // Switching music on in the settings makes it audible at once, without a restart of the clip.
    h.Open<HelpPanel>();
    EXPECT_EQ(h.ui().GetUI<HelpPanel>()->musicBtn->GetComponent<engine::Image>()->sprite(),
              "ui_btn_disabled");
    EXPECT_TRUE(h.Click("HelpPanel/Window/Music/MusicBtn"));
    EXPECT_EQ(PlayerPrefs::GetInt(DataObject::Setting_music), 1);
    EXPECT_EQ(AudioSystem::Main().MusicVolume(), 1.0f);
    EXPECT_EQ(AudioSystem::Main().MusicName(), "CreatingBgm");
    EXPECT_EQ(h.Text("HelpPanel/Window/Music/MusicBtn/Text"), "开启");

    // The switch is the player's: it holds at the next start.
    h.Relaunch();
    h.Open<HelpPanel>();
    EXPECT_EQ(h.Text("HelpPanel/Window/Music/MusicBtn/Text"), "开启");
    AudioMgr::Instance()->PlayBgm(AudioMgr::RelaxBgm);
    EXPECT_EQ(AudioSystem::Main().MusicVolume(), 1.0f);
}

TEST(Sound, EffectsOffPlayNothingAndTheNextEffectFollowsTheSwitch) {
    HarnessOptions o;
    o.effects = false;
    GameHarness h(o);
    // Effects are counted from here, so sounds started during launch do not matter.
    const int started = AudioSystem::Main().EffectsStarted();
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    AudioMgr::Instance()->PlaySfx(AudioMgr::Gold);
    EXPECT_EQ(AudioSystem::Main().EffectsStarted(), started);

    h.Open<HelpPanel>();
    h.Click("HelpPanel/Window/Effect/EffectBtn");
    EXPECT_EQ(PlayerPrefs::GetInt(DataObject::Setting_effect), 1);
    EXPECT_EQ(h.Text("HelpPanel/Window/Effect/EffectBtn/Text"), "开启");
    AudioMgr::Instance()->PlaySfx(AudioMgr::Get);
    // LastEffect names the newest sound, so this holds whatever the click on the switch itself
    // started.
    EXPECT_EQ(AudioSystem::Main().LastEffect(), "get");
    EXPECT_GT(AudioSystem::Main().EffectsStarted(), started);
}
