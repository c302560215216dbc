/*
 * Defines the widgets' enumerations and the codec that reads and writes them as JSON. EnumNames
 * lists the words of an enumeration, NamedEnumCodec converts between words or numbers and values,
 * and the FieldCodec specialisations make it available for registered fields. A value's number is
 * its index in the names, so an enumeration and its list must keep the same order and length.
 */
#pragma once
// Enumerations of the widgets' authored settings. Content names them by word
// ("MiddleCenter", "Password") or by number; both read the same.
#include <array>
#include <string_view>

#include "platform/core/registry.h"

namespace ds {

// The row-by-row order matters: AnchorAcross takes the remainder by 3 and AnchorDown the quotient,
// and content may hold the numbers themselves.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
// 0, 0.5 or 1 across (left to right) and down (top to bottom).
float AnchorAcross(TextAnchor a);
float AnchorDown(TextAnchor a);

enum class ImageType { Simple, Filled };
enum class FillOrigin { Left, Right };  // horizontal fill starts at this side
enum class ContentType { Standard, Password };
enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
enum class ScrollDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// Declared without a body, so using the codec on an enumeration that has no list of names fails to
// compile.
template <class E>
struct EnumNames;
template <> struct EnumNames<TextAnchor> {
  static constexpr std::array<std::string_view, 9> names{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
                                                         "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter",
                                                         "LowerRight"};
};
template <> struct EnumNames<ImageType> {
  static constexpr std::array<std::string_view, 2> names{"Simple", "Filled"};
};
template <> struct EnumNames<FillOrigin> {
  static constexpr std::array<std::string_view, 2> names{"Left", "Right"};
};
template <> struct EnumNames<ContentType> {
  static constexpr std::array<std::string_view, 2> names{"Standard", "Password"};
};
template <> struct EnumNames<Corner> {
  static constexpr std::array<std::string_view, 4> names{"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
};
template <> struct EnumNames<GridConstraint> {
  static constexpr std::array<std::string_view, 3> names{"Flexible", "FixedColumnCount", "FixedRowCount"};
};
template <> struct EnumNames<ScrollDirection> {
  static constexpr std::array<std::string_view, 4> names{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

template <class E>
struct NamedEnumCodec {
  static constexpr bool kHasRefs = false;
  // On bad input the error goes to the context and v keeps the value it had.
  static void Read(E& v, const json& j, ReadContext& ctx) {
    const auto& names = EnumNames<E>::names;
    if (j.is_number_integer()) {
      const int i = j.get<int>();
      // ScrollDirection has four names, so 3 reads as TopToBottom while 4 is refused with "0 to
      // 3".
      if (i >= 0 && i < static_cast<int>(names.size())) v = static_cast<E>(i);
      else ctx.Error("no value " + std::to_string(i) + " here (0 to " + std::to_string(names.size() - 1) + ")");
      return;
    }
    if (j.is_string()) {
      const std::string s = j.get<std::string>();
      // The match is exact, case included: "middlecenter" does not name MiddleCenter.
      for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == s) {
          v = static_cast<E>(i);
          return;
        }
    }
    // Reached by an unknown word and by JSON that is neither an integer nor a string.
    std::string all;
    for (auto n : names) all += (all.empty() ? "" : ", ") + std::string(n);
    ctx.Error("expected one of " + all);
  }
  // Writes the word even where the content gave a number. The index is not checked, so v must be
  // one of the named values.
  static json Write(const E& v) { return std::string(EnumNames<E>::names[static_cast<size_t>(v)]); }
};

// A new enumeration needs both a list of names above and a line here.
template <> struct FieldCodec<TextAnchor> : NamedEnumCodec<TextAnchor> {};
template <> struct FieldCodec<ImageType> : NamedEnumCodec<ImageType> {};
template <> struct FieldCodec<FillOrigin> : NamedEnumCodec<FillOrigin> {};
template <> struct FieldCodec<ContentType> : NamedEnumCodec<ContentType> {};
template <> struct FieldCodec<Corner> : NamedEnumCodec<Corner> {};
template <> struct FieldCodec<GridConstraint> : NamedEnumCodec<GridConstraint> {};
template <> struct FieldCodec<ScrollDirection> : NamedEnumCodec<ScrollDirection> {};

}  // namespace ds
