#pragma once
#include <string>

#include "engine/Component.h"

// The music channel as a component: one clip at a time, looping, with its own volume. It drives the
// engine's single music channel.
class AudioSource : public engine::Behaviour {
public:
    std::string clip;
    bool loop = true;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void SetVolume(float v);
    void Play();
    void Stop();
    bool isPlaying() const;

private:
    float volume_ = 1;
};
