#pragma once
// A label: UTF-8 text drawn in its rect by the front end.
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/ui_enums.h"

namespace ds {

class Text : public Graphic {
 public:
  Text() { color = Color::Black(); }
  std::string text;
  int fontSize = 28;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // break lines at the rect's width; else one line overflows
  bool bold = false;
  float lineSpacing = 1;
};

}  // namespace ds
