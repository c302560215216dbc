#pragma once
// Path drags by single taps, under the tap-to-carry setting. Some games are
// played by a drag along a path rather than to a place; a TapPath on the
// path's object plays, for a tap, the drag a finger would make there:
// - Steps (on a Scrollbar): a tap at or past the handle drags the handle to
//   `past` canvas units beyond the next of `steps` even steps; a tap before
//   the handle drags it back to the step before. So each tap is one step.
// - Hold (on an area the game reads the held pointer in): a tap on empty
//   space there presses and holds; the next tap slides the held pointer to
//   its point at a finger's pace and lets go there (at once on the same
//   spot), so the places on the way count as under a finger.
// Real drags and holds are the finger's own. While the setting is on, the
// `hint` label says in one line what a tap does. Tap to carry asks the
// paths first (nothing carried); switch scanning gets their stops.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_enums.h"

namespace ds {

class Scrollbar;
class Text;
struct ScanStop;

enum class TapPathKind { Steps, Hold };
template <> struct EnumNames<TapPathKind> {
  static constexpr std::array<std::string_view, 2> names{"Steps", "Hold"};
};
template <> struct FieldCodec<TapPathKind> : NamedEnumCodec<TapPathKind> {};

class TapPath : public Component {
 public:
  TapPathKind kind = TapPathKind::Steps;
  int steps = 8;                       // Steps: even steps along the bar
  float past = 10;                     // Steps: canvas units beyond a step's place
  std::vector<Ref<Object>> aims;       // Hold: the places scanning offers to aim at
  Ref<Text> hint;                      // shown, with the kind's text, while the setting is on

  static constexpr const char* kStepsHint = "撳一下拉一格，撳左邊退返一格";
  static constexpr const char* kHoldHint = "撳一下開始，再撳一下停";
  static constexpr float kPace = 1500;  // Hold: canvas units a second, a finger's slide

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  ~TapPath() override;

  // Tap to carry's part: true when a path took the event.
  static void BeforeEvents();
  static bool Take(PointerHook::Phase phase, Vector2 screen);
  static void Reset();
  static bool Busy();  // a hold or a played drag is under way
  // Switch scanning's stops: a stepped path is one stop that taps at its far
  // end (each select one step); each aim of a hold path is one that taps its
  // centre (select to start, select again to stop); the frame stays.
  static void AddScanStops(std::vector<ScanStop>& out);

  // Where a tap on the bar would drag its handle to (screen pixels): the
  // next step, or the step before. False when there is no such step.
  bool StepTarget(bool forward, Vector2& to) const;
  Vector2 HandleCentre() const;
  bool BeforeHandle(Vector2 screen) const;

 private:
  Scrollbar* Bar() const;
};

}  // namespace ds
