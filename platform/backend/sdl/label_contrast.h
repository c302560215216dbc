#pragma once
// How well each label of a drawn frame stands out: the contrast ratio (the
// usual relative-luminance one, 1 to 21) between the label's colour and the
// colour most of its rect shows where the text is not. Labels that are
// faded (not fully opaque) or empty are left out.
#include <string>
#include <vector>

#include "platform/core/math.h"

struct SDL_Surface;

namespace ds {

constexpr float kMinContrast = 4.5f;

struct LabelContrast {
  std::string path;
  float ratio = 21;
  Color text, back;
};

float ContrastRatio(Color a, Color b);
// `frame` is the drawn frame (ARGB8888, Screen-sized, row 0 at the top).
std::vector<LabelContrast> MeasureContrast(SDL_Surface* frame);
std::string HexOf(Color c);

}  // namespace ds
