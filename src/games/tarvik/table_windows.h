// The card table's small windows: beat or pass on ("TransferWindow"), several cards of one rank as the
// first attack ("MakeTurnUsingSeveralCardsWindow") and the phrases and smiles ("SelectSocial"). Each
// window answers once: a second press while its move is under way does nothing, and closing it without
// a choice gives the card back to the hand.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/geometry.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace tarvik {

class GameManager;
class CardView;

GameManager* FindTable(engine::World& world);

class TransferWindow : public engine::Component {
  public:
    GameManager* gameManager = nullptr;
    void Beat();
    void Transfer();
    void Close();

  protected:
    void Start() override;

  private:
    bool answered_ = false;
};

class MakeTurnUsingSeveralCards : public engine::Component {
  public:
    GameManager* gameManager = nullptr;
    int nextPlayerCards = 0;
    engine::SceneObject* leftMarker = nullptr;
    engine::SceneObject* rightMarker = nullptr;
    engine::SceneObject* content = nullptr;
    std::vector<CardView*> cards;          // the clones
    std::vector<CardView*> selectedCards;  // in the order chosen

    void SetCards(int card);
    void Toggle(CardView* clone);
    void PlaceCardsOnTable();
    void Close();

  protected:
    void Awake() override;

  private:
    bool answered_ = false;
};

class MultipleCardTurnHandler : public engine::Component {
  public:
    MultipleCardTurnHandler() { pointerEvents = engine::kPointerDown; }
    MakeTurnUsingSeveralCards* controller = nullptr;
    CardView* cardData = nullptr;
    void OnPointerDown(engine::PointerData&) override;
};

class SocialWindow;

class SocialItem : public engine::Component {
  public:
    enum class SocialType : int { Phrase = 0, Smile = 1 };
    SocialType SocialItemType = SocialType::Phrase;
    int socialID = 0;
    SocialWindow* socialParent = nullptr;
    bool isLocked = false;
    void Choose();
    void SendSocial();
};

class SocialWindow : public engine::Component {
  public:
    // The tabs' pages scroll; the containers are the lists inside them.
    engine::SceneObject* PhraseTab = nullptr;
    engine::SceneObject* SmileTab = nullptr;
    engine::SceneObject* PhraseContainer = nullptr;
    engine::SceneObject* SmileContainer = nullptr;
    bool isWindowLocked = false;
    void ShowPhrases();
    void ShowSmiles();
    void Fill();

  protected:
    void Start() override { Fill(); }
};

void BuildTransferWindow(engine::SceneObject& root);
void BuildSeveralCardsWindow(engine::SceneObject& root);
void BuildSocialWindow(engine::SceneObject& root);

}  // namespace tarvik
