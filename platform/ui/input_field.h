#pragma once
// A one-line text entry. A click focuses it; the event system then sends it
// typed text (UTF-8), Backspace, Enter and the IME's composition string.
// What it shows goes into `textComponent`: for a Password field only "•" per
// code point, so the real text never reaches a label, a dump or a screenshot.
// Enter ends the edit and presses `defaultButton` (the form's submit button).
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_enums.h"

namespace ds {

class Button;
class Graphic;
class Text;

class InputField : public Selectable, public IPointerClickHandler {
 public:
  static constexpr std::string_view kMask = "\u2022";

  std::string text;
  Ref<Graphic> placeholder;  // shown while empty
  Ref<Text> textComponent;   // shows DisplayText()
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;    // code points; 0 means none
  Ref<Button> defaultButton; // pressed by Enter
  Event onValueChanged;
  Event onEndEdit;

  // The shown text: the text (masked for passwords) and the composition.
  const std::string& DisplayText() const;
  const std::string& composition() const { return composition_; }
  bool isFocused() const;

  // Replaces the text (cut to characterLimit); fires onValueChanged if it changed.
  void SetText(std::string_view value);
  void Focus();
  // Typing, as the event system delivers it to the focused field.
  void Append(std::string_view utf8);
  void Backspace();
  void SetComposition(std::string_view utf8);
  void Submit();   // Enter: end the edit, then press defaultButton
  void EndEdit();  // focus lost: fires onEndEdit
  // Pushes DisplayText() to textComponent and shows or hides the placeholder.
  void SyncDisplay();
  static void SyncAll();

  void OnPointerClick(PointerEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;
  ~InputField() override;

 private:
  std::string composition_;
  mutable std::string display_;
};

}  // namespace ds
