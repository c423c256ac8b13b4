/*
 * Plays named effects and a random playlist through the world's audio port, and leaves the port
 * alone where there is none. Awake builds the set of known names that one-shot and loop requests
 * are checked against, and running loops are kept by name with their channel so that they can be
 * stopped later. Music runs as a routine that draws track after track, and the two switches act on
 * the loops and on that routine.
 */
#include "core/sound/simple_audio_manager.h"

#include <stdexcept>

#include "engine/log.h"
#include "engine/world.h"

namespace tarvik {

namespace {

engine::AudioPort* Port(const engine::Component& c) {
    return c.GetWorld().GetPorts().audio.get();
}

}  // namespace

namespace {

// Tests the switch, the track list and the port before each draw, so music switched off during a
// track ends the routine once the port reports silence.
engine::Routine Playlist(SimpleAudioManager* self) {
    for (;;) {
        auto* port = Port(*self);
        if (!self->musicEnabled || self->musicTracks.empty() || !port) co_return;
        const auto count = static_cast<int>(self->musicTracks.size());
        const std::string& track =
            self->musicTracks[static_cast<std::size_t>(self->GetWorld().Rand().Range(0, count))];
        port->StopMusic();
        port->PlayMusic(track, self->musicVolume);
        if (!port->MusicPlaying()) {
            // No sound device: the game plays silently, and draws no more tracks.
            engine::Debug("music: {} does not play; the playlist stops", track);
            co_return;
        }
        // The track's own length: the port tells when it has ended (or was stopped).
        co_await engine::Until{[port] { return !port->MusicPlaying(); }};
    }
}

}  // namespace

void SimpleAudioManager::Awake() {
    clipLinks_.clear();
    for (const auto& name : audioClips) {
        if (!clipLinks_.insert(name).second) throw std::runtime_error("Two sounds named '" + name + "'");
    }
}

void SimpleAudioManager::OnDestroy() {
    if (auto* port = Port(*this)) {
        for (auto& [name, channel] : loopSounds_) port->StopChannel(channel);
    }
    loopSounds_.clear();
}

void SimpleAudioManager::PlayOneShot(const std::string& name) {
    if (!audioEnabled) return;
    if (!clipLinks_.contains(name)) {
        engine::Debug("No such sound: {}", name);
        return;
    }
    if (auto* port = Port(*this)) port->PlaySound(name, 1.0f, false);
}

void SimpleAudioManager::PlayLoopSound(const std::string& name) {
    if (!audioEnabled) return;
    if (!clipLinks_.contains(name)) {
        engine::Debug("No such sound: {}", name);
        return;
    }
    if (loopSounds_.contains(name)) return;
    auto* port = Port(*this);
    if (!port) return;
    int channel = port->PlaySound(name, 1.0f, true);
    // A negative channel is not kept, so a later request for the same name tries again instead of
    // being taken for a loop that plays.
    if (channel >= 0) loopSounds_[name] = channel;
}

void SimpleAudioManager::StopLoopSound(const std::string& name) {
    auto found = loopSounds_.find(name);
    if (found == loopSounds_.end()) return;
    if (auto* port = Port(*this)) port->StopChannel(found->second);
    loopSounds_.erase(found);
}

void SimpleAudioManager::SetAudioOnOff(bool on) {
    audioEnabled = on;
    if (on) return;
    auto* port = Port(*this);
    for (auto& [name, channel] : loopSounds_) {
        if (port) port->StopChannel(channel);
    }
    loopSounds_.clear();
}

void SimpleAudioManager::SetMusicOnOff(bool on) {
    musicEnabled = on;
    if (!on) {
        if (auto* port = Port(*this)) port->StopMusic();
        return;
    }
    // A playlist that found music off at the end of its track has ended; it starts again here. One that is
    // still waiting for its track goes on with it.
    if (!PlaylistRunning()) PlayMusic();
}

// Each known state sets both switches, so the result does not depend on the earlier state: 2 ends
// the loops and keeps or starts the playlist.
void SimpleAudioManager::ApplySoundState(int state) {
    switch (static_cast<SoundState>(state)) {
        case SoundState::AllOff:
            SetAudioOnOff(false);
            SetMusicOnOff(false);
            break;
        case SoundState::MusicOnly:
            SetAudioOnOff(false);
            SetMusicOnOff(true);
            break;
        case SoundState::AllOn:
            SetAudioOnOff(true);
            SetMusicOnOff(true);
            break;
        default:
            break;
    }
}

void SimpleAudioManager::StopMusic() {
    // The routine goes first. With musicEnabled still true, it would take the silent port for a
    // finished track and draw the next one.
    StopRoutine(nextTrack_);
    nextTrack_ = {};
    if (auto* port = Port(*this)) port->StopMusic();
}

void SimpleAudioManager::PlayMusic() {
    // Keeps to one playlist at a time, since a second would cut off the track of the first.
    if (PlaylistRunning()) return;
    nextTrack_ = StartRoutine(Playlist(this));
}

}  // namespace tarvik
