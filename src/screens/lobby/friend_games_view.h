#pragma once
// Builders of the friend-game windows.

#include "engine/object.h"
#include "engine/scene_object.h"
#include "screens/lobby/friend_games.h"

namespace tarvik {

// The PIN window's state: the row being joined and the list that joins it.
class FriendGamePopup : public engine::Component {
  public:
    GameListItem row;
    engine::Ref<FriendGamesController> JoinController;
};

void BuildFriendJoinOrCreate(engine::SceneObject& root);
void BuildGameWithFriends(engine::SceneObject& root);
void BuildFriendJoin(engine::SceneObject& root);
void BuildFriendJoinCheckPin(engine::SceneObject& root);

}  // namespace tarvik
