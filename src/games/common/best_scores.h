#pragma once
// The best-score ladder of the two puzzles: the best points of the last day, the last week and ever, the
// shown best that is always the next target, and the notice shown once per game when one is beaten. The
// ladder is a value; `IngameNotification` is the notice's component.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Label;
class FadeGroup;
}  // namespace engine

namespace tarvik {

// A finished puzzle, as the player's log of finished 2048 and block-puzzle games keeps it.
struct FinishedPuzzle {
    int gameType = 0;
    int difficulty = 0;
    std::int64_t date = 0;  // Unix seconds
    int points = 0;
};

struct HighScores {
    int daily = 0;
    int weekly = 0;
    int global = 0;
};

// The rolling windows: the last 86,400 s and the last 604,800 s before now.
HighScores ReadHighScores(const std::vector<FinishedPuzzle>& rows, std::int64_t now);

struct RecordLadder {
    HighScores bests;
    int highScoreValue = 0;
    bool dailyRecordSet = false;
    bool weeklyRecordSet = false;
    bool recordSet = false;
};

// What the labels show: the title's text key ("" keeps the scene's own title) and the shown best.
struct HighScoreView {
    std::string titleKey;
    int value = 0;
};
HighScoreView InitHighScore(RecordLadder& ladder);

// After a gain of points. `beaten` is false when the points did not pass the shown best (nothing else
// changes then); otherwise the high-score variable takes the points, and the view and the notice ("daily",
// "weekly", "global"; empty when none) say what to show.
struct RecordUpdate {
    bool beaten = false;
    std::optional<HighScoreView> view;
    std::string notice;
};
RecordUpdate UpdateHighScore(RecordLadder& ladder, int points);

// The notice's title key for a notice type.
std::string NoticeTitleKey(const std::string& titleType);

// A notice that fades in over 0.2 s, stays 2 s and fades out over 0.2 s (other timings may be set); the
// object stays, only its opacity changes.
class IngameNotification : public engine::Component {
  public:
    engine::Ref<engine::Label> title;
    float fadeIn = 0.2f, hold = 2, fadeOut = 0.2f;
    float rest = 0;  // after the fade-out, before `Showing` turns false
    void SetTitle(const std::string& titleType);
    // Shows a text (the combo notice of the block puzzle shows its own).
    void Show(const std::string& text);
    void ShowRecord(const std::string& titleType);
    bool Showing() const { return running_.Running(); }

  protected:
    void Awake() override;

  private:
    static engine::Routine Fade(engine::Ref<IngameNotification> self);
    engine::Ref<engine::FadeGroup> fade_;
    RoutineHandle running_;
};

}  // namespace tarvik
