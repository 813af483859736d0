#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

class AssetStore;

// Sound output over SDL_mixer: one looping music channel with its own volume, and any number of
// overlapping one-shot effects. Clips are found by name in the asset store, loaded on first use and
// kept. Without an audio device (or with SDL_AUDIODRIVER=dummy headless) every call still keeps its
// state, so the game behaves the same with or without speakers. A headless engine (or
// SDL_VIDEODRIVER=dummy) picks the dummy audio driver unless SDL_AUDIODRIVER says otherwise.
class AudioSystem {
public:
    static AudioSystem& Main();

    explicit AudioSystem(AssetStore& store);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens the device once; later calls report the first result. Playing opens it on demand.
    bool Open();
    // Frees every clip and the device; a later play opens it again.
    void Close();
    bool IsOpen() const { return open_; }

    // Stops what is playing and starts name on the music channel.
    void PlayMusic(std::string_view name, bool loop = true);
    void StopMusic();
    void SetMusicVolume(float volume);  // 0..1, applies to what plays now and later
    float MusicVolume() const { return musicVolume_; }
    bool MusicPlaying() const;
    const std::string& MusicName() const { return musicName_; }

    // Holds the music where it is and silences effects until resumed (an advertisement over the game).
    // Effects asked for while paused are not played.
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    // Plays name once beside whatever else plays. False when the clip cannot be found or loaded.
    bool PlayEffect(std::string_view name, float volume = 1.0f);
    int EffectsStarted() const { return effectsStarted_; }
    const std::string& LastEffect() const { return lastEffect_; }

private:
    struct Clip {
        bool failed = false;  // looked up or loaded without success: logged once, never retried
        _Mix_Music* music = nullptr;
        Mix_Chunk* chunk = nullptr;
    };
    Clip& Resolve(std::string_view name, bool asMusic);

    AssetStore& store_;
    bool triedOpen_ = false;
    bool open_ = false;
    bool ownsSubsystem_ = false;
    std::map<std::string, Clip, std::less<>> music_;
    std::map<std::string, Clip, std::less<>> effects_;
    std::set<std::string, std::less<>> missingLogged_;
    unsigned storeGeneration_ = 0;
    std::string musicName_;
    bool musicRequested_ = false;
    bool musicLoop_ = true;
    float musicVolume_ = 1.0f;
    bool paused_ = false;
    int effectsStarted_ = 0;
    std::string lastEffect_;
};

}  // namespace engine
