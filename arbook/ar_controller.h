#pragma once
// The picture book's one controller in the scene "AR": the control panel,
// the step counter of the current chapter, its titles and its narration.
// A chapter attaches itself when its page's content is created; at most one
// is current at a time.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace ds {
class Animator;
class AudioSource;
class BoxCollider;
class Text;
struct AudioClip;
}  // namespace ds
class ChapterController;

class ARController : public ds::Component {
 public:
  static inline ds::Ref<ARController> instate;
  // In the hint's place while the camera asked for cannot be used.
  static constexpr const char* kCameraTrouble = "相機用唔到，請叫老師幫手";

  ds::Ref<ChapterController> nowChapterController;
  ds::Ref<ds::Object> backBtn;
  ds::Ref<ds::Object> transParentBtn;
  ds::Ref<ds::Object> disapperBtn;
  ds::Ref<ds::Object> soundBtn;
  ds::Ref<ds::Animator> anims;
  int nowAnimationNo = 0;
  int nowChapterNo = 0;
  ds::Ref<ds::Text> titleTxt;
  ds::Ref<ds::AudioSource> acc;
  std::vector<std::string> chapterTitleString;
  std::vector<std::string> nowchapterTitleString;
  std::vector<std::shared_ptr<ds::AudioClip>> chapterAudio;
  ds::Ref<ds::Object> ARUI;
  ds::Ref<ds::Object> Targetimg;
  std::vector<ds::Ref<ds::BoxCollider>> itemcoliders;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ReLoad(ChapterController* c);
  void NextAction();
  void BackAction();
  void RePlay();
  void PlaySound();
  void TransparentMesh();
  void DisapperOther();
  void DownloadBook();
  void BackMain();
  // Left for scene events; nothing in the book calls it.
  void JoinChapter(ChapterController* c);

  // The page of the current chapter went out of view: no chapter, and its
  // narration stops with it.
  void ChapterLost();

  int MaxAnimationNo() const { return MaxAnimationNo_; }

 private:
  void LoadTitles(int chapterNo);
  const std::shared_ptr<ds::AudioClip>* StepClip() const;
  void UpdatePanel();
  void ShowCameraTrouble(bool on);
  int MaxAnimationNo_ = 1;
  // The hint's first label (it says the trouble) and its authored text; the
  // hint's other labels hide meanwhile.
  ds::Ref<ds::Text> hintLabel_;
  std::string hintText_;
  ds::Vector2 hintAt_;
  std::vector<ds::Ref<ds::Object>> hintRest_;
  bool troubleShown_ = false;
};
