/*
 * Keeps a volume per component and sends it to the engine's shared music channel on SetVolume and
 * again on Play.
 */
#include "services/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    engine::AudioSystem::Main().SetMusicVolume(volume_);
}

void AudioSource::Play() {
    if (clip.empty()) return;
    auto& audio = engine::AudioSystem::Main();
    audio.SetMusicVolume(volume_);
    audio.PlayMusic(clip, loop);
}

void AudioSource::Stop() {
    engine::AudioSystem::Main().StopMusic();
}

bool AudioSource::isPlaying() const {
    auto& audio = engine::AudioSystem::Main();
    // Another clip on the shared channel counts as not playing here.
    return audio.MusicPlaying() && audio.MusicName() == clip;
}
