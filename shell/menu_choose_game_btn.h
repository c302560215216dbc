#pragma once
// A generated menu choice: a routine button (chpater 1 to 9) or a game-kind
// button (noOfGame 0 step activity, 1 mini-game). The press goes to the menu.
#include "platform/core/engine.h"

namespace ds {
class Text;
}

class MenuChooseGameBtn : public ds::Component {
 public:
  ds::Ref<ds::Text> nameTxt;
  int noOfGame = 0;
  int chpater = 0;

  void ChooseGame();
  void ChooseGameType();
};
