/*
 * Tests SimpleAudioManager against a headless audio port that records what it was asked to play.
 * The Sound fixture registers three effects and a playlist, activates the manager and steps once,
 * so music is already playing when a case begins. Cases then flip the effect and music switches
 * and read the port's lists, the log and the playlist state.
 */
#include <gtest/gtest.h>

#include "core/sound/simple_audio_manager.h"
#include "fixture.h"

using namespace tarvik;

namespace {

struct Sound : tarvik::testing::ServiceWorld {
    SimpleAudioManager* audio = nullptr;
    // Binding here is possible because the ServiceWorld base, which provides the port, is
    // constructed before this member.
    engine::headless::Audio& port = *ports.audio;

    explicit Sound(std::vector<std::string> tracks = {"lamp-light", "slow-kettle", "walnut-evening"}) {
        auto& o = Object("Audio");
        audio = &o.Add<SimpleAudioManager>();
        // Clips and tracks are filled in before activation, since the manager registers its
        // effects while it is being activated.
        audio->audioClips = {"sorvello_click", "button-press", "ticking"};
        audio->musicTracks = std::move(tracks);
        o.SetActive(true);
        Step();  // start: the playlist begins
    }
    // The port's track comes to its end.
    void EndTrack() {
        // Clearing the name makes the port look idle, and the following step gives the playlist
        // the chance to notice and draw again.
        port.music.clear();
        Step();
    }
};

}  // namespace

TEST(SimpleAudioManager, EffectsFollowTheirSwitch) {
    Sound s;
    s.audio->PlayOneShot("button-press");
    s.audio->PlayOneShot("no-such");
    EXPECT_EQ(s.port.played, (std::vector<std::string>{"button-press"}));
    EXPECT_EQ(s.Logged("No such sound: no-such"), 1);

    s.audio->SetAudioOnOff(false);
    s.audio->PlayOneShot("button-press");
    s.audio->PlayOneShot("no-such");
    s.audio->PlayLoopSound("ticking");
    s.audio->PlayLoopSound("no-such");
    EXPECT_EQ(s.port.played.size(), 1u);
    // The count stays at the one entry from before. With effects off the manager gives up before
    // it looks at the name, so even an unknown one goes unreported.
    EXPECT_EQ(s.Logged("No such sound"), 1) << "nothing is logged while effects are off";
    EXPECT_TRUE(s.port.loops.empty());
}

TEST(SimpleAudioManager, LoopsPlayOnceAndStopWithTheEffects) {
    Sound s;
    s.audio->PlayLoopSound("ticking");
    s.audio->PlayLoopSound("ticking");
    // A loop that is already running is not started a second time, so one stop is enough to end
    // it.
    EXPECT_EQ(s.port.loops.size(), 1u);
    s.audio->StopLoopSound("sorvello_click");  // not playing: nothing
    EXPECT_EQ(s.port.loops.size(), 1u);

    s.audio->SetAudioOnOff(false);
    EXPECT_TRUE(s.port.loops.empty());
    EXPECT_FALSE(s.audio->LoopPlaying("ticking"));
    s.audio->SetAudioOnOff(true);
    EXPECT_TRUE(s.port.loops.empty()) << "switching effects on does not restart a loop";

    s.audio->PlayLoopSound("ticking");
    s.audio->StopLoopSound("ticking");
    EXPECT_TRUE(s.port.loops.empty());
    // A loop's start is recorded among the played sounds as well. Of the three requests the second
    // was ignored, which leaves two.
    EXPECT_EQ(std::count(s.port.played.begin(), s.port.played.end(), "ticking"), 2);
}

TEST(SimpleAudioManager, PlaylistDrawsTheNextTrackWhenOneEnds) {
    Sound s;
    const std::set<std::string> tracks{"lamp-light", "slow-kettle", "walnut-evening"};
    std::vector<std::string> heard{s.port.music};
    // Twelve endings plus the opening track give 13 names. If the draws were even and independent,
    // all 13 would be equal in about two of a million runs, so a failure below points to a stuck
    // playlist.
    for (int i = 0; i < 12; ++i) {
        s.EndTrack();
        heard.push_back(s.port.music);
    }
    for (auto& t : heard) EXPECT_TRUE(tracks.contains(t)) << t;
    EXPECT_GT(std::set<std::string>(heard.begin(), heard.end()).size(), 1u)
        << "tracks are drawn, not repeated";
    EXPECT_TRUE(s.audio->PlaylistRunning());
}

TEST(SimpleAudioManager, SoundStatesSetBothSwitches) {
    struct Case {
        int state;
        bool effects, music;
    };
    for (Case c : {Case{0, false, false}, Case{1, true, true}, Case{2, false, true}}) {
        // A fresh fixture for each state, so that sounds recorded under one state do not count for
        // the next.
        Sound s;
        s.audio->ApplySoundState(c.state);
        s.audio->PlayOneShot("sorvello_click");
        EXPECT_EQ(!s.port.played.empty(), c.effects) << c.state;
        EXPECT_EQ(s.port.MusicPlaying(), c.music) << c.state;
        // Music only: the playlist goes on from track to track while no effect sounds.
        s.EndTrack();
        EXPECT_EQ(s.port.MusicPlaying(), c.music) << c.state;
    }
}

TEST(SimpleAudioManager, SwitchingMusicOnStartsThePlaylistAgain) {
    Sound s;
    s.audio->SetMusicOnOff(false);
    EXPECT_FALSE(s.port.MusicPlaying());
    // With music off the playlist does not wait for its turn; it ends, and switching music on has
    // to start it anew.
    s.Step(600);  // far longer than the rest of the track
    EXPECT_FALSE(s.audio->PlaylistRunning());
    s.audio->SetMusicOnOff(true);
    EXPECT_TRUE(s.port.MusicPlaying());
    EXPECT_TRUE(s.audio->PlaylistRunning());
    // Switched on again while a track still plays, the playlist does not start a second time.
    const std::string now = s.port.music;
    s.audio->SetMusicOnOff(true);
    EXPECT_EQ(s.port.music, now);
}

TEST(SimpleAudioManager, EmptyPlaylistPlaysNothingAndSaysNothing) {
    Sound s({});
    EXPECT_FALSE(s.port.MusicPlaying());
    EXPECT_FALSE(s.audio->PlaylistRunning());
    EXPECT_TRUE(s.log.empty());
}

TEST(SimpleAudioManager, RepeatedEffectNameIsAFaultOfConfiguration) {
    tarvik::testing::ServiceWorld w;
    auto& o = w.Object("Audio");
    auto& audio = o.Add<SimpleAudioManager>();
    // Names are registered in order: "a" and "b" are taken, the second "a" throws, and "c" is
    // never reached. The world catches the exception and counts it, so "b" stays playable.
    audio.audioClips = {"a", "b", "a", "c"};
    o.SetActive(true);
    EXPECT_EQ(w.world.ExceptionCount(), 1);
    audio.PlayOneShot("b");
    audio.PlayOneShot("c");  // registration stopped at the repeated name
    EXPECT_EQ(w.ports.audio->played, (std::vector<std::string>{"b"}));
}
