#pragma once
// What the selection games show to their sound and narration component: the
// level being played, which screen is up, and a count of accepted picks
// with whether the last one was right. The games only report; they play
// nothing themselves.
namespace selection {

class VoiceCue {
 public:
  virtual ~VoiceCue() = default;
  virtual int CueLevel() const = 0;   // index into the level record
  virtual int CueScreen() const = 0;  // 0 intro, 1 playing, 2 result, 3 end; -1 none yet
  virtual int CuePicks() const = 0;   // grows by one per accepted pick
  virtual bool CueLastRight() const = 0;
};

}  // namespace selection
