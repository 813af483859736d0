/*
 * Plays one piece of music at a time and short overlapping effects through SDL_mixer, whose
 * functions are bound at run time into a table shared through the mix pointer. A play call strips
 * the name to its base, makes sure the device was tried, and gets the clip from Resolve, which
 * caches what it loads separately for music and effects. The open_ flag guards the calls into the
 * mixer, so volume, pause and the requested music are still tracked when no device could be
 * opened. Close empties the caches and forgets the attempt, so the next play starts over.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/Engine.h"
#include "engine/LateLibrary.h"
#include "engine/assets/AssetStore.h"

namespace engine {

namespace {
// SDL_mixer, opened when the game first makes a sound (see LateLibrary).
struct Mixer {
    // Each pointer takes its type from the SDL_mixer header, so calls through the table are
    // checked like direct ones. A new function needs both a field here and a line in Bind, or its
    // pointer stays null.
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&::Mix_Init) Init = nullptr;
    decltype(&::Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_Pause) Pause = nullptr;
    decltype(&::Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
    decltype(&::Mix_Quit) Quit = nullptr;
    decltype(&::Mix_Resume) Resume = nullptr;
    decltype(&::Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;

    // The chain stops at the first name that cannot be bound and returns false, leaving the later
    // pointers null.
    bool Bind(LateLibrary& lib) {
        return lib.Bind(AllocateChannels, "Mix_AllocateChannels") &&
               lib.Bind(CloseAudio, "Mix_CloseAudio") &&
               lib.Bind(FreeChunk, "Mix_FreeChunk") &&
               lib.Bind(FreeMusic, "Mix_FreeMusic") &&
               lib.Bind(HaltChannel, "Mix_HaltChannel") &&
               lib.Bind(HaltMusic, "Mix_HaltMusic") &&
               lib.Bind(Init, "Mix_Init") &&
               lib.Bind(LoadMUS, "Mix_LoadMUS") &&
               lib.Bind(LoadWAV_RW, "Mix_LoadWAV_RW") &&
               lib.Bind(OpenAudio, "Mix_OpenAudio") &&
               lib.Bind(Pause, "Mix_Pause") &&
               lib.Bind(PauseMusic, "Mix_PauseMusic") &&
               lib.Bind(PlayChannel, "Mix_PlayChannel") &&
               lib.Bind(PlayMusic, "Mix_PlayMusic") &&
               lib.Bind(PlayingMusic, "Mix_PlayingMusic") &&
               lib.Bind(Quit, "Mix_Quit") &&
               lib.Bind(Resume, "Mix_Resume") &&
               lib.Bind(ResumeMusic, "Mix_ResumeMusic") &&
               lib.Bind(Volume, "Mix_Volume") &&
               lib.Bind(VolumeMusic, "Mix_VolumeMusic");
    }
};

LateLibrary& MixerLibrary() {
    static LateLibrary lib("libSDL2_mixer-2.0.so.0");
    return lib;
}
// Open fills this in before it opens the device, so a non-null pointer alone does not mean sound
// is available; open_ does.
const Mixer* mix = nullptr;  // set once the device is open

// Upper limit on effects sounding at once: with 16 already playing, a 17th finds no channel and
// PlayEffect skips its sound.
constexpr int kEffectChannels = 16;
// "Audio/BtnClick" and "BtnClick" name the same clip: the store is indexed by base name.
std::string_view BaseName(std::string_view name) {
    // For "Audio/BtnClick" the last slash is at index 5, so six characters go and "BtnClick"
    // remains; a name without a slash is left whole.
    if (size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    return name;
}
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

AudioSystem& AudioSystem::Main() {
    // Never destroyed: SDL may already be shut down when statics are torn down.
    static AudioSystem* audio = new AudioSystem(AssetStore::Main());
    return *audio;
}

AudioSystem::AudioSystem(AssetStore& store) : store_(store) {}

AudioSystem::~AudioSystem() {
    Close();
}

bool AudioSystem::Open() {
    // A failure is remembered too, so a machine without sound logs it once instead of at each
    // play. Only Close clears the flag.
    if (triedOpen_) return open_;
    triedOpen_ = true;
    // A headless run (tests, simulations, screenshots) never reaches for the speakers.
    const char* video = std::getenv("SDL_VIDEODRIVER");
    bool headless = (Engine::Current() && Engine::Current()->headless()) || (video && std::string_view(video) == "dummy");
    // This has to happen before the audio subsystem starts, because SDL reads the variable at that
    // point.
    if (headless && !std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            spdlog::error("audio: no audio device ({}); playing silently", SDL_GetError());
            return false;
        }
        // Set only when the subsystem was started here; if other code had already started it,
        // neither Close nor the failure paths below may shut it down.
        ownsSubsystem_ = true;
    }
    mix = MixerLibrary().Functions<Mixer>();
    if (!mix) {
        spdlog::error("audio: {}; playing silently", MixerLibrary().error());
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return false;
    }
    mix->Init(MIX_INIT_OGG);
    // Two output channels (stereo) and a buffer of 1024 sample frames; a larger buffer would make
    // effects start later.
    if (mix->OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        spdlog::error("audio: cannot open the mixer ({}); playing silently", SDL_GetError());
        mix->Quit();
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return false;
    }
    mix->AllocateChannels(kEffectChannels);
    // Applies a volume that was set while there was no device.
    mix->VolumeMusic(MixVolume(musicVolume_));
    open_ = true;
    return true;
}

// Can be called in any state: without an open device it only resets the bookkeeping. With one,
// playback is halted and the clips are freed while the mixer is still open, then the mixer and the
// subsystem go down in the reverse order of Open.
void AudioSystem::Close() {
    if (open_) {
        mix->HaltChannel(-1);
        mix->HaltMusic();
        for (auto& [name, clip] : effects_)
            if (clip.chunk) mix->FreeChunk(clip.chunk);
        for (auto& [name, clip] : music_)
            if (clip.music) mix->FreeMusic(clip.music);
        mix->CloseAudio();
        mix->Quit();
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    effects_.clear();
    music_.clear();
    open_ = false;
    ownsSubsystem_ = false;
    triedOpen_ = false;
}

// Returns the cached clip for a base name, loading it on first use. The result refers to an
// element of a std::map, so it stays valid when other clips are added.
AudioSystem::Clip& AudioSystem::Resolve(std::string_view name, bool asMusic) {
    store_.EnsureIndexed();
    if (storeGeneration_ != store_.generation()) {
        // The store was indexed again: what was missing may be there now.
        storeGeneration_ = store_.generation();
        std::erase_if(music_, [](const auto& e) { return e.second.failed; });
        std::erase_if(effects_, [](const auto& e) { return e.second.failed; });
        missingLogged_.clear();
    }
    auto& cache = asMusic ? music_ : effects_;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    // The entry is made before the lookup, so a failure is cached as well and found by the next
    // call.
    Clip& clip = cache[std::string(name)];
    const AssetEntry* entry = store_.Find(AssetKind::Audio, name);
    if (!entry) {
        // Music and effects have separate caches, so the same missing name can get here twice; the
        // set keeps it to one message.
        if (missingLogged_.insert(std::string(name)).second)
            spdlog::error("audio: no sound named \"{}\" in {}", name, store_.Root().string());
        clip.failed = true;
        return clip;
    }
    // The empty entry does not block later loading: a device can only open after Close, which
    // clears the caches.
    if (!open_) return clip;  // known to exist; nothing to decode into without a device
    const std::string path = entry->path.string();
    if (asMusic)
        clip.music = mix->LoadMUS(path.c_str());
    else if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
        // Closed here: this SDL_mixer leaks the stream it was handed when decoding fails.
        clip.chunk = mix->LoadWAV_RW(rw, 0);
        SDL_RWclose(rw);
        // The decoder leaves the samples in its conversion buffer, twice their size or more; the
        // chunk frees its buffer with SDL_free, so the spare tail can go.
        if (clip.chunk && clip.chunk->allocated && clip.chunk->alen > 0)
            if (void* fitted = SDL_realloc(clip.chunk->abuf, clip.chunk->alen))
                clip.chunk->abuf = static_cast<Uint8*>(fitted);
    }
    if (!clip.music && !clip.chunk) {
        spdlog::error("audio: cannot load {} ({})", path, SDL_GetError());
        clip.failed = true;
    }
    return clip;
}

void AudioSystem::PlayMusic(std::string_view name, bool loop) {
    name = BaseName(name);
    Open();
    // Stops first, so the old piece ends even if the new one cannot be found.
    StopMusic();
    musicName_ = name;
    musicLoop_ = loop;
    Clip& clip = Resolve(name, true);
    // A failed clip leaves this false, and MusicPlaying then reports false although the name has
    // been recorded. Without a device, a clip that exists still counts as requested.
    musicRequested_ = !clip.failed;
    if (open_ && clip.music) {
        mix->VolumeMusic(MixVolume(musicVolume_));
        // A count of -1 repeats until halted, and 1 plays the piece once.
        if (mix->PlayMusic(clip.music, loop ? -1 : 1) != 0)
            spdlog::error("audio: cannot play music \"{}\" ({})", name, SDL_GetError());
        else if (paused_)
            mix->PauseMusic();
    }
}

// The flag is stored even without a device. PlayMusic reads it to hold a piece started during a
// pause, and PlayEffect to refuse new effects.
void AudioSystem::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!open_) return;
    if (paused) {
        mix->PauseMusic();
        // Channel -1 means all effect channels, so effects cut off midway continue from the same
        // place on resume.
        mix->Pause(-1);
    } else {
        mix->ResumeMusic();
        mix->Resume(-1);
    }
}

void AudioSystem::StopMusic() {
    musicRequested_ = false;
    if (open_) mix->HaltMusic();
}

void AudioSystem::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) mix->VolumeMusic(MixVolume(musicVolume_));
}

bool AudioSystem::MusicPlaying() const {
    if (!musicRequested_) return false;
    // A one-time piece ends by itself; without a device we cannot tell, so it counts as still playing.
    if (open_ && !musicLoop_) return mix->PlayingMusic() != 0;
    return true;
}

// The clip is resolved before the pause check, so a missing sound is reported even while paused.
// The counter and last name also advance when there is no device or no free channel, which keeps
// them the same with and without speakers.
bool AudioSystem::PlayEffect(std::string_view name, float volume) {
    name = BaseName(name);
    Open();
    Clip& clip = Resolve(name, false);
    if (clip.failed || paused_) return false;
    ++effectsStarted_;
    lastEffect_ = name;
    if (open_ && clip.chunk) {
        // Channel -1 lets the mixer pick a free one. The volume can only be set once that channel
        // is known, and must be set each time because a channel keeps the volume of its previous
        // effect.
        int channel = mix->PlayChannel(-1, clip.chunk, 0);
        // Every channel busy: this effect is skipped, as a crowded mixer would.
        if (channel >= 0) mix->Volume(channel, MixVolume(volume));
    }
    return true;
}

}  // namespace engine
