#pragma once
// The one sound service: named effects played once or looped, and a playlist of random music tracks, under
// two switches (effects, music). Everything else plays sounds by name through it.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/signal.h"

namespace tarvik {

// The player's stored "sound_state".
enum class SoundState : int {
    AllOff = 0,
    AllOn = 1,
    MusicOnly = 2,
};

class SimpleAudioManager : public engine::Component {
  public:
    bool audioEnabled = true;
    bool musicEnabled = true;
    float musicVolume = 0.5f;
    // Effect names (the sounds' asset names) and the playlist, set when "Main" is composed.
    std::vector<std::string> audioClips;
    std::vector<std::string> musicTracks;

    // Plays an effect once at full volume while effects are on; an unknown name is logged.
    void PlayOneShot(const std::string& name);
    // Starts a looped effect unless one of that name already plays.
    void PlayLoopSound(const std::string& name);
    void StopLoopSound(const std::string& name);
    bool LoopPlaying(const std::string& name) const { return loopSounds_.contains(name); }
    // Switching effects off also ends every loop.
    void SetAudioOnOff(bool on);
    // Switching music off stops the track at once; switching it on starts the playlist again when it ended.
    void SetMusicOnOff(bool on);
    // Both switches from a stored "sound_state"; an unknown value changes nothing.
    void ApplySoundState(int state);
    // The player's sound setting was changed (by the menu's button or the settings window): whatever shows
    // it follows.
    engine::Signal<int> onSoundState;
    void StopMusic();
    // Starts the playlist; it draws a track, plays it to its end, and draws the next, while music is on.
    void PlayMusic();
    bool PlaylistRunning() const { return nextTrack_.Running(); }

  protected:
    // Registers the effect names; a repeated name is a fault of configuration and stops registration.
    void Awake() override;
    void Start() override { PlayMusic(); }
    void OnDestroy() override;

  private:
    std::set<std::string> clipLinks_;
    std::map<std::string, int> loopSounds_;
    RoutineHandle nextTrack_;
};

}  // namespace tarvik
