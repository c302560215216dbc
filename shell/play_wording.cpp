/*
 * Turns an instruction into the wording for the way of playing now in effect, by exact text match
 * against a constant table. A label looks its row up once, in Awake, and keeps a pointer into that
 * table; Update then compares the present way with the one last shown and swaps the text when they
 * differ. Code that writes text itself uses the static lookup on the same table.
 */
#include "shell/play_wording.h"

#include <array>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/access_options.h"
#include "platform/ui/text.h"
#include "shell/access_voice.h"

namespace {
const auto reg = ds::Register<PlayWording>("PlayWording");

using Row = std::array<std::string, 3>;  // finger, taps, switches
// The columns follow the order of Way, whose values index them.
const std::array<Row, 10> kRows = {{
    {"將鞋拖去女仔度，揀好就撳「確定」", "撳一下鞋，再撳女仔，揀好就撳「確定」", "用掣揀鞋，再揀女仔，揀好就揀「確定」"},
    {"將刷牙嘅圖卡，按次序拖去有號碼嘅格", "撳一下刷牙嘅圖卡，再撳有號碼嘅格，按次序排好",
     "用掣揀刷牙嘅圖卡，再揀有號碼嘅格，按次序排好"},
    {"女仔去女廁，男仔去男廁：將每個小朋友拖去啱嘅廁所排隊", "女仔去女廁，男仔去男廁：撳一下小朋友，再撳啱嘅廁所排隊",
     "女仔去女廁，男仔去男廁：用掣揀小朋友，再揀啱嘅廁所排隊"},
    {"將小朋友拖去廁所門口排隊", "撳一下小朋友，再撳廁所門口排隊", "用掣揀小朋友，再揀廁所門口排隊"},
    {"請將圖卡拖到正確嘅次序", "請撳一下圖卡，再撳正確嘅格", "請用掣揀圖卡，再揀正確嘅格"},
    {"睇天氣，拖衫俾小朋友著", "睇天氣，撳衫再撳小朋友，俾佢著", "睇天氣，用掣揀衫再揀小朋友，俾佢著"},
    {"熱就著少啲，凍就著多啲：將衫拖去小朋友身上，著好就㩒「完成」",
     "熱就著少啲，凍就著多啲：撳一下衫，再撳小朋友，著好就㩒「完成」",
     "熱就著少啲，凍就著多啲：用掣揀衫，再揀小朋友，著好就揀「完成」"},
    {"睇吓天氣，將啱著嘅衫拖去小朋友身上", "睇吓天氣，撳一下啱著嘅衫，再撳小朋友", "睇吓天氣，用掣揀啱著嘅衫，再揀小朋友"},
    {"睇吓天氣，喺衣櫃揀啱嘅衫拖去小朋友身上，揀好就㩒「完成」", "睇吓天氣，喺衣櫃撳啱嘅衫，再撳小朋友，揀好就㩒「完成」",
     "睇吓天氣，用掣喺衣櫃揀啱嘅衫，再揀小朋友，揀好就揀「完成」"},
    {"將衫拖嚟呢度", "撳衫，再撳呢度", "用掣揀衫，再揀呢度"},
}};

// Any of the three wordings finds the row, so a text that was already reworded still matches.
const std::string* RowOf(const std::string& text) {
  for (const Row& r : kRows)
    for (const std::string& w : r)
      if (w == text) return r.data();
  return nullptr;
}

}  // namespace

PlayWording::Way PlayWording::Now() {
  const ds::AccessOptions& o = ds::AccessOptions::Get();
  // Scanning wins when tap to carry is on as well.
  if (o.scan != ds::ScanMode::Off) return Way::Switches;
  return o.tapToCarry ? Way::Taps : Way::Finger;
}

const std::string& PlayWording::For(const std::string& fingerText) {
  const std::string* row = RowOf(fingerText);
  // May return the argument itself, so a caller passing a temporary must copy the result.
  return row ? row[static_cast<int>(Now())] : fingerText;
}

void PlayWording::Awake() {
  label_ = GetComponent<ds::Text>();
  if (label_) row_ = RowOf(label_->text);
  if (!row_) ds::Debug::Log(gameObject()->Path() + ": PlayWording: the label's text is no instruction of the table");
  Apply(true);
}

// The teacher may change the way of playing while a screen shows.
void PlayWording::Update() {
  if (row_ && Now() != shown_) Apply(false);
}

void PlayWording::Apply(bool withVoice) {
  shown_ = Now();
  if (!row_ || !label_) return;
  const std::string& text = row_[static_cast<int>(shown_)];
  if (label_->text != text) label_->text = text;
  // The label's own spoken instruction (authored in the finger wording)
  // says the same words: the clip made for the text.
  auto* voice = GetComponent<ds::AudioSource>();
  if (!withVoice || !voice || shown_ == Way::Finger) return;
  const std::vector<std::string> clips = AccessVoice::ClipsFor(text);
  std::string error;
  // The player holds one clip, so a text that needs several keeps the authored sound.
  if (clips.size() == 1)
    if (auto clip = ds::Assets::Load<ds::AudioClip>(clips.front(), error)) voice->clip = clip;
}
