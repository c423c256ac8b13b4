#pragma once
// The game selection: three tabs of game tiles (card-game variants, solitaires, other games), one
// difficulty selector whose four options mean the difficulty or the 2048 board, the player-count window
// and the difficulty descriptions. The choice goes into the profile's next game, which the loaded scene
// reads.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene_object.h"

namespace tarvik::menus {

// One tile's data.
struct GameType {
    int id = 0;
    std::string sceneName;
    int lockLevel = 0;
    bool isLocked = false;
    std::string gameName;
    std::string gameImage;
    int Stat1 = 0, Stat2 = 0;
    bool isSolitaire = false;
};

enum class SelectTab { CardGames = 1, Solitaires = 2, OtherGames = 3 };
enum class DiffType { CardOrSolitaire = 1, Board2048 = 2, Blocks = 3 };

// The first figure of a tile: the number, or "---" when there is none.
std::string FormatStat1(int value);
// The second: "--" when there is none; a solitaire's best time as minutes:seconds, unpadded (2:5).
std::string FormatStat2(int value, bool solitaire);
// Orders tiles by the level that unlocks them.
void SortByLevel(std::vector<GameType>& list);

class GameSelectElement;

class SinglePlayerSelect : public engine::Component {
  public:
    std::vector<GameType> gameTypes, solitaireTypes, otherTypes;
    std::string infoPrefix;
    // The texts of the difficulty selector's four options (indexes 1 to 4), written to its labels.
    std::string diffNames[5];
    engine::Ref<engine::SceneObject> gamesContainer, solitaireContainer, otherContainer, tabTarvik,
        tabSolitaire, tabCardGames, InfoButton, MainMenu;
    bool wide = true;

    void showTab(int tabNumber);
    void selectDefaultOther();
    void updateRules(int selectedGame);
    void redrawGameList();
    void redrawSolitaireList();
    void redrawOtherGameList();
    void buttonCloseNewGame();
    void buttonDiffInfo();
    int ShownTab() const { return shownTab_; }

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    void ShowDiffNames();
    void BuildLists();
    void Redraw(engine::SceneObject& container, std::vector<GameType>& list, int kind);
    bool built_ = false;
    int shownTab_ = 1;
};

class GameSelectElement : public engine::Component {
  public:
    int gameTypeID = 1;
    std::string gameTypeName = "perevodnoy";
    std::string sceneName;
    bool isSolitaire = true;
    bool isOther = false;
    bool locked = false;
    engine::Ref<SinglePlayerSelect> ParentWindow;

    void initBlock(const GameType& data);
    void gameSelect();
    void SetDiff();
    void StartGame();
    void StartSolitaire();
    void StartOtherGame();
    void showInfo();
    bool Selected() const;
};

class DiffSelector : public engine::Component {
  public:
    int diffType = 1;
    int lastOptionId = 0;
    engine::Ref<engine::SceneObject> Option[5];
    engine::Ref<engine::SceneObject> SelectorObject;
    int targetOption = 0;

    void SetDefValue();
    void selectOption(int optionId);
    void startFade();

  protected:
    void Update() override;

  private:
    float fadeAlpha_ = -1;
};

class PlayersSelector : public engine::Component {
  public:
    void playerSelector(int playerNumber);

  protected:
    void Start() override;
};

class GameDiffInfo : public engine::Component {
  public:
    void SolitaireInfo(const std::string& prefix);
};

// A selection panel in its wide (a row of large tiles) or narrow (a grid) layout, under the canvas;
// `menu` is the menu object it returns to.
engine::SceneObject& BuildSelectionPanel(engine::SceneObject& canvas, const std::string& name, bool wide,
                                         engine::SceneObject& menu);
// The window templates of the selection.
void BuildSelectPlayers(engine::SceneObject& root);
void BuildGameDiffInfo(engine::SceneObject& root);
void BuildGameInDevWindow(engine::SceneObject& root);
void RegisterSelectionTemplates(engine::World& world);

}  // namespace tarvik::menus
