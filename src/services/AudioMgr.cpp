/*
 * Music goes through one AudioSource component, while effects go straight to the engine's audio
 * system. Awake creates that component, so it must run before any music or effect call. The two
 * player switches are read from PlayerPrefs and count as on when nothing is stored.
 */
#include "services/AudioMgr.h"

#include "save/DataObject.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/audio/AudioSystem.h"

using engine::PlayerPrefs;

void AudioMgr::Awake() {
    MonoSingleton<AudioMgr>::Awake();
    audiosource = gameObject()->AddComponent<AudioSource>();
    audiosource->playOnAwake = false;
    audiosource->loop = true;
    // A new game starts with its sound running, whatever a previous one left held.
    engine::AudioSystem::Main().SetPaused(false);
}

const std::string& AudioMgr::LoadClip(const std::string& name) {
    auto it = audioDic.find(name);
    if (it == audioDic.end()) it = audioDic.emplace(name, "Audio/" + name).first;
    return it->second;
}

void AudioMgr::RefreshBgm() {
    // Switching music off mutes the track without stopping it, so calling this again after
    // switching on brings it back.
    audiosource->SetVolume(PlayerPrefs::GetInt(DataObject::Setting_music, 1) == 1 ? 1.0f : 0.0f);
}

void AudioMgr::PlayBgm(const std::string& name) {
    RefreshBgm();
    LoadClip(name);
    // Stop before changing clip: isPlaying compares the channel's track with clip, so the new name
    // would hide the old track.
    if (audiosource->isPlaying()) audiosource->Stop();
    // The store indexes sounds by their own name; the folder part is where they sit.
    audiosource->clip = name;
    audiosource->loop = true;
    audiosource->Play();
}

void AudioMgr::StopBgm() {
    if (audiosource->isPlaying()) audiosource->Stop();
}

void AudioMgr::PlaySfx(const std::string& name) {
    if (!audiosource->enabled() || PlayerPrefs::GetInt(DataObject::Setting_effect, 1) == 0) return;
    LoadClip(name);
    engine::AudioSystem::Main().PlayEffect(name);
}

void AudioMgr::SetPaused(bool paused) {
    engine::AudioSystem::Main().SetPaused(paused);
}

bool AudioMgr::Paused() const {
    return engine::AudioSystem::Main().Paused();
}
