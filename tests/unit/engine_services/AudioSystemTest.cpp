/*
 * Plays generated sound files through SDL's dummy driver, so that the audio code runs without a
 * sound card. The fixture writes two valid clips and one broken file and indexes them; a test then
 * opens an AudioSystem on that index and checks what it reports as playing or started.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "TestPaths.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSystem.h"

namespace fs = std::filesystem;

namespace {
// A 0.1 s mono 16-bit tone, enough for the mixer to decode.
void WriteWav(const fs::path& p) {
    fs::create_directories(p.parent_path());
    // 2205 samples of two bytes give 4410 bytes of data. The RIFF size field counts what follows
    // it, hence 36 header bytes more.
    const uint32_t rate = 22050, samples = rate / 10, dataBytes = samples * 2;
    std::ofstream f(p, std::ios::binary);
    // Bytes go out in the machine's own order, which matches the little-endian WAV format on
    // little-endian hosts.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4), u32(36 + dataBytes), f.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    f.write("data", 4), u32(dataBytes);
    // A square wave with a period of 50 samples, which is 441 Hz at this rate.
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50) < 25 ? 8000 : -8000));
}

class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver is chosen when the device opens, so this has to be set before that.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        WriteWav(dir.Path() / "audio/BtnClick.wav");
        WriteWav(dir.Path() / "audio/RelaxBgm.wav");
        // The name and extension are valid, so the file is indexed and the failure shows up only
        // on decoding.
        std::ofstream(dir.Path() / "audio/broken.ogg") << "not a sound";
        store.Index(dir.Path());
    }
    testpaths::TempDir dir;
    // The tests create their AudioSystem as a local variable, so it is destroyed before this
    // index.
    engine::AssetStore store;
};

// SDL keeps a little global state until SDL_Quit.
class SdlQuit : public ::testing::Environment {
public:
    void TearDown() override { SDL_Quit(); }
};
// GoogleTest takes ownership of the environment. Registering it from a namespace-scope initialiser
// puts it in place before the tests run.
const auto* const kSdlQuit = ::testing::AddGlobalTestEnvironment(new SdlQuit);
}  // namespace

TEST_F(AudioSystemTest, HeadlessDeviceOpensAndPlaysMusicAndEffects) {
    engine::AudioSystem audio(store);
    ASSERT_TRUE(audio.Open());
    audio.SetMusicVolume(0.0f);
    audio.PlayMusic("RelaxBgm");
    EXPECT_TRUE(audio.MusicPlaying());
    EXPECT_EQ(audio.MusicName(), "RelaxBgm");
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.0f);
    // Music at volume 0 keeps playing, so raising the volume makes it audible at once.
    audio.SetMusicVolume(1.0f);
    EXPECT_TRUE(audio.MusicPlaying());
    audio.StopMusic();
    EXPECT_FALSE(audio.MusicPlaying());

    EXPECT_TRUE(audio.PlayEffect("BtnClick"));
    // The folder prefix is dropped, so this is the same clip as the line before, and LastEffect()
    // gives the bare name.
    EXPECT_TRUE(audio.PlayEffect("Audio/BtnClick"));  // overlapping one-shots, from the cache
    EXPECT_EQ(audio.EffectsStarted(), 2);
    EXPECT_EQ(audio.LastEffect(), "BtnClick");
}

TEST_F(AudioSystemTest, MissingOrBrokenClipsAreRefusedWithoutCrashing) {
    engine::AudioSystem audio(store);
    audio.Open();
    EXPECT_FALSE(audio.PlayEffect("nope"));
    // Asking again for a missing clip must fail in the same way as the first time.
    EXPECT_FALSE(audio.PlayEffect("nope"));
    EXPECT_FALSE(audio.PlayEffect("broken"));
    EXPECT_EQ(audio.EffectsStarted(), 0);
    audio.PlayMusic("nope");
    EXPECT_FALSE(audio.MusicPlaying());
    audio.PlayMusic("broken");
    EXPECT_FALSE(audio.MusicPlaying());
    audio.Close();
    // Closing and playing again reopens the device.
    EXPECT_TRUE(audio.PlayEffect("BtnClick"));
    EXPECT_TRUE(audio.IsOpen());
}
