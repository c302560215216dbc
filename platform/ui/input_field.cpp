/*
 * Keeps a field's committed text, the IME's unfinished composition, the label and the placeholder
 * in step. Typing, Backspace and SetText change the text, call SyncDisplay and only then fire
 * onValueChanged, so a listener finds the label already up to date. The event system holds the
 * focus: Focus and EndEdit ask it to change, and isFocused compares against it. Enabled fields sit
 * in a LiveList, through which SyncAll also picks up text that was assigned directly.
 */
#include "platform/ui/input_field.h"

#include <algorithm>

#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/live_list.h"
#include "platform/ui/text.h"
#include "platform/core/utf8.h"

namespace ds {
namespace {
const auto reg = Register<InputField>("InputField")
                     .Base<Selectable>()
                     .Field("text", &InputField::text)
                     .Field("placeholder", &InputField::placeholder)
                     .Field("textComponent", &InputField::textComponent)
                     .Field("contentType", &InputField::contentType)
                     .Field("characterLimit", &InputField::characterLimit)
                     .Field("defaultButton", &InputField::defaultButton)
                     .Field("onValueChanged", &InputField::onValueChanged)
                     .Field("onEndEdit", &InputField::onEndEdit)
                     .Method("Focus", &InputField::Focus);

void AppendMask(std::string& out, std::string_view s) {
  for (int n = utf8::CountCodePoints(s); n > 0; --n) out.append(InputField::kMask);
}

// Whatever writes fields out (scene dumps) sees a password masked too.
const bool maskedWrite = [] {
  // Statics in one file initialise from top to bottom, so `reg` has run before this loop looks for
  // its "text" entry. Placed above `reg`, the loop could find nothing to mask.
  for (auto& f : TypeRegistry::Of(typeid(InputField)).fields)
    if (f.name == "text")
      f.write = [](const void* o) {
        const auto* field = static_cast<const InputField*>(o);
        if (field->contentType != ContentType::Password) return json(field->text);
        std::string masked;
        AppendMask(masked, field->text);
        return json(masked);
      };
  return true;
}();
}  // namespace

const std::string& InputField::DisplayText() const {
  // The result lives in display_, which each call rebuilds, so a reference kept from an earlier
  // call changes with it.
  display_.clear();
  if (contentType == ContentType::Password) {
    AppendMask(display_, text);
    AppendMask(display_, composition_);
  } else {
    display_.append(text);
    display_.append(composition_);
  }
  return display_;
}

bool InputField::isFocused() const { return EventSystem::Get().focused() == this; }

void InputField::SetText(std::string_view value) {
  std::string next;
  // The comparison below uses the filtered and cut value, so input that differs only in what was
  // dropped fires nothing.
  utf8::AppendPrintable(next, value, characterLimit > 0 ? characterLimit : -1);
  if (next == text) return;
  text = std::move(next);
  SyncDisplay();
  onValueChanged.Invoke();
}

void InputField::Focus() {
  if (IsInteractable()) EventSystem::Get().SetFocus(this);
}

void InputField::Append(std::string_view utf8) {
  composition_.clear();
  int room = -1;
  // With a limit of 10 and 8 code points present, room is 2. Text assigned directly may exceed the
  // limit: 12 would give -2, and the clamp to 0 keeps that from being taken for -1, no limit.
  if (characterLimit > 0) room = std::max(0, characterLimit - utf8::CountCodePoints(text));
  const int added = room == 0 ? 0 : utf8::AppendPrintable(text, utf8, room);
  SyncDisplay();
  if (added > 0) onValueChanged.Invoke();
}

void InputField::Backspace() {
  if (!composition_.empty()) return;  // the IME edits its own string
  if (!utf8::PopBack(text)) return;
  SyncDisplay();
  onValueChanged.Invoke();
}

void InputField::SetComposition(std::string_view value) {
  composition_.clear();
  utf8::AppendPrintable(composition_, value, -1);
  SyncDisplay();
}

void InputField::Submit() {
  // Ending the edit can run listeners that destroy this field, so the button is copied first and
  // no member is read afterwards.
  Ref<Button> button = defaultButton;
  EndEdit();
  if (button) button->Press();
}

void InputField::EndEdit() {
  if (isFocused()) EventSystem::Get().SetFocus(nullptr);
}

void InputField::SyncDisplay() {
  if (Text* t = textComponent.Get()) {
    const std::string& shown = DisplayText();
    if (t->text != shown) t->text = shown;
  }
  if (Graphic* p = placeholder.Get()) {
    // A composition in progress hides the placeholder too, although the text is still empty.
    const bool show = text.empty() && composition_.empty();
    if (p->enabled() != show) p->SetEnabled(show);
  }
}

void InputField::SyncAll() {
  LiveList<InputField>::ForEach([](InputField& f) { f.SyncDisplay(); });
}

void InputField::OnPointerClick(PointerEventData&) { Focus(); }

void InputField::OnEnable() {
  LiveList<InputField>::Add(this);
  SyncDisplay();
}

void InputField::OnDisable() {
  LiveList<InputField>::Remove(this);
  // Only the unfinished composition is dropped; the committed text stays for the next OnEnable.
  composition_.clear();
  EventSystem::Get().DropFocus(this);
}

InputField::~InputField() { LiveList<InputField>::Remove(this); }

}  // namespace ds
