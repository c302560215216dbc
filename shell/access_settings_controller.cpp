/*
 * Draws the access settings as rows of buttons and lets a press change them. Open hides the main
 * panel and calls Build, which clears the rows and creates them anew from AccessSettings::All,
 * colouring each button by the stored value. A press goes through AccessSettings::Set and then
 * Build again, so the colours follow the store and no selection is kept here. Close swaps the two
 * panels back.
 */
#include "shell/access_settings_controller.h"

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/access_settings.h"

namespace {
using A = AccessSettingsController;
const auto reg = ds::Register<A>("AccessSettingsController")
                     .Field("settingsPanel", &A::settingsPanel)
                     .Field("rows", &A::rows)
                     .Field("choiceBtn", &A::choiceBtn)
                     .Method("Open", &A::Open)
                     .Method("Close", &A::Close);

const ds::Color kChosen{0.18f, 0.42f, 0.31f, 1};
const ds::Color kOther{0.373f, 0.42f, 0.4f, 1};  // #5f6b66: white on it reads at 5.6:1
constexpr float kRowStep = 110;
constexpr float kTitleWidth = 420;
constexpr float kChoiceStep = 250;

// Collects the children first, so that destroying them cannot disturb the list being walked.
void Clear(ds::Object* parent) {
  std::vector<ds::Object*> children;
  for (const auto& c : parent->children()) children.push_back(c.get());
  for (ds::Object* c : children) ds::Destroy(c);
}

}  // namespace

void AccessSettingsController::Open() {
  if (settingsPanel) settingsPanel->SetActive(false);
  gameObject()->SetActive(true);
  Build();
}

void AccessSettingsController::Close() {
  gameObject()->SetActive(false);
  if (settingsPanel) settingsPanel->SetActive(true);
}

void AccessSettingsController::Build() {
  // Without a parent for the rows or a button to copy, nothing is cleared or drawn.
  if (!rows || !choiceBtn || !choiceBtn->Root()) return;
  Clear(rows.Get());
  const ds::Ref<AccessSettingsController> self(this);
  float y = 0;
  for (const auto& s : shell::AccessSettings::All()) {
    ds::Object* title = ds::World::Get().Create("Title", rows.Get());
    ds::RectTransform* rt = title->rectTransform();
    // Anchored at the parent's top left corner, so y runs downwards as negative numbers: the rows
    // lie at 0, -110, -220 and so on.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
    rt->anchoredPosition = {0, y};
    rt->sizeDelta = {kTitleWidth, 96};
    auto* t = title->AddComponent<ds::Text>();
    t->text = s.title;
    t->fontSize = 40;
    t->bold = true;
    t->alignment = ds::TextAnchor::MiddleLeft;
    t->color = {0.11f, 0.26f, 0.2f, 1};
    t->raycastTarget = false;
    const std::string current = shell::AccessSettings::Value(s);
    // Choices start right of the title: with four of them, x is 420, 670, 920 and 1170.
    float x = kTitleWidth;
    for (const auto& c : s.choices) {
      ds::Object* o = ds::Instantiate(choiceBtn->Root(), rows.Get());
      o->name = std::string(s.key) + "=" + c.value;
      if (ds::RectTransform* r = o->rectTransform()) r->anchoredPosition = {x, y};
      x += kChoiceStep;
      const bool chosen = current == c.value;
      if (ds::Text* label = o->GetComponentInChildren<ds::Text>(true)) label->text = c.label;
      if (ds::Image* img = o->GetComponent<ds::Image>()) img->color = chosen ? kChosen : kOther;
      if (auto* b = o->GetComponent<ds::Button>()) {
        // The listener outlives this loop. It may hold a pointer to the setting because the table
        // is static; the value is copied.
        const shell::AccessSetting* setting = &s;
        const std::string value = c.value;
        b->onClick.AddListener([self, setting, value] {
          shell::AccessSettings::Set(*setting, value);
          if (self) self->Build();
        });
      }
    }
    y -= kRowStep;
  }
}
