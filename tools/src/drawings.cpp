#include "drawings.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>

namespace tools {

namespace {

// Drawn in the emoji bitmap's units (136 x 128), at twice that in pixels.
constexpr int kUnitW = 136;
constexpr int kUnitH = 128;
constexpr int kScale = 2;

void Rgb(cairo_t* cr, unsigned hex) {
  cairo_set_source_rgb(cr, ((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0);
}

// Fills the current path, then outlines it: the emoji's flat style.
void FillOutlined(cairo_t* cr, unsigned fill, unsigned line, double width = 3.0) {
  Rgb(cr, fill);
  cairo_fill_preserve(cr);
  Rgb(cr, line);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void Line(cairo_t* cr, double x0, double y0, double x1, double y1, unsigned colour, double width) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  Rgb(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// A tube of toothpaste lying at a slant, cap to the upper right; open, with
// a ribbon of paste coming out, when `squeezed`.
void Toothpaste(cairo_t* cr, bool squeezed) {
  cairo_translate(cr, 68, 66);
  cairo_rotate(cr, -0.5);
  cairo_translate(cr, -68, -64);
  const double shift = squeezed ? -10 : 0;
  cairo_translate(cr, shift, 0);
  // Body: wide and flat at the crimped end, round at the shoulder.
  cairo_move_to(cr, 18, 38);
  cairo_line_to(cr, 86, 46);
  cairo_curve_to(cr, 96, 48, 102, 54, 102, 58);
  cairo_line_to(cr, 102, 70);
  cairo_curve_to(cr, 102, 74, 96, 80, 86, 82);
  cairo_line_to(cr, 18, 90);
  cairo_close_path(cr);
  FillOutlined(cr, 0xFAFAFA, 0x546E7A);
  // The printed band, kept inside the body.
  cairo_save(cr);
  cairo_move_to(cr, 18, 38);
  cairo_line_to(cr, 86, 46);
  cairo_line_to(cr, 86, 82);
  cairo_line_to(cr, 18, 90);
  cairo_close_path(cr);
  cairo_clip(cr);
  cairo_rectangle(cr, 30, 52, 52, 24);
  Rgb(cr, 0x1E88E5);
  cairo_fill(cr);
  cairo_rectangle(cr, 30, 61, 52, 6);
  Rgb(cr, 0xE53935);
  cairo_fill(cr);
  cairo_restore(cr);
  // The crimped end.
  RoundRect(cr, 8, 34, 14, 60, 3);
  FillOutlined(cr, 0xCFD8DC, 0x546E7A);
  for (double y = 42; y <= 86; y += 8) Line(cr, 11, y, 19, y, 0x90A4AE, 2);
  if (!squeezed) {
    RoundRect(cr, 102, 53, 22, 22, 5);
    FillOutlined(cr, 0x1565C0, 0x0D47A1);
    Line(cr, 110, 56, 110, 72, 0x42A5F5, 2);
    return;
  }
  RoundRect(cr, 102, 58, 8, 12, 2);
  FillOutlined(cr, 0xECEFF1, 0x546E7A);
  // The paste: a thick ribbon with a stripe.
  cairo_move_to(cr, 110, 64);
  cairo_curve_to(cr, 122, 64, 128, 56, 134, 60);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Rgb(cr, 0x90A4AE);
  cairo_set_line_width(cr, 13);
  cairo_stroke_preserve(cr);
  Rgb(cr, 0xFFFFFF);
  cairo_set_line_width(cr, 9);
  cairo_stroke_preserve(cr);
  Rgb(cr, 0x64B5F6);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// A top's outline, symmetric about x = 68: sleeves to the wrists when
// `longSleeves`, else to above the elbow. Leaves the path set.
void TopOutline(cairo_t* cr, double shoulderW, double hemW, double sleeveEndY, double top, double hem) {
  const double c = 68;
  cairo_move_to(cr, c - 12, top);
  cairo_curve_to(cr, c - 8, top + 10, c + 8, top + 10, c + 12, top);
  cairo_line_to(cr, c + shoulderW, top + 4);
  cairo_curve_to(cr, c + shoulderW + 12, top + 10, c + shoulderW + 18, sleeveEndY - 30, c + shoulderW + 20, sleeveEndY);
  cairo_line_to(cr, c + shoulderW + 4, sleeveEndY + 3);
  cairo_line_to(cr, c + shoulderW - 6, top + 32);
  cairo_line_to(cr, c + hemW, hem);
  cairo_line_to(cr, c - hemW, hem);
  cairo_line_to(cr, c - shoulderW + 6, top + 32);
  cairo_line_to(cr, c - shoulderW - 4, sleeveEndY + 3);
  cairo_line_to(cr, c - shoulderW - 20, sleeveEndY);
  cairo_curve_to(cr, c - shoulderW - 18, sleeveEndY - 30, c - shoulderW - 12, top + 10, c - shoulderW, top + 4);
  cairo_close_path(cr);
}

// A long-sleeved top: the sleeves reach the wrists, with ribbed cuffs.
void LongSleeve(cairo_t* cr) {
  TopOutline(cr, 30, 28, 110, 16, 116);
  FillOutlined(cr, 0x43A047, 0x1B5E20);
  // Cuffs and hem band.
  Line(cr, 30, 104, 45, 106, 0x1B5E20, 7);
  Line(cr, 106, 104, 91, 106, 0x1B5E20, 7);
  Line(cr, 42, 110, 94, 110, 0x2E7D32, 6);
  // Collar.
  cairo_move_to(cr, 56, 16);
  cairo_curve_to(cr, 60, 26, 76, 26, 80, 16);
  Rgb(cr, 0x1B5E20);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
}

// A puffer jacket: fat quilted bands across body and sleeves, a high collar
// and a zip.
void Puffer(cairo_t* cr) {
  TopOutline(cr, 34, 34, 108, 18, 118);
  cairo_path_t* outline = cairo_copy_path(cr);
  FillOutlined(cr, 0xE53935, 0x8E1B1B, 3.5);
  cairo_save(cr);
  cairo_append_path(cr, outline);
  cairo_clip(cr);
  // Each band bulges: a light stripe above a dark seam.
  for (double y = 38; y <= 104; y += 17) {
    cairo_move_to(cr, 0, y);
    cairo_curve_to(cr, 40, y + 5, 96, y + 5, 136, y);
    Rgb(cr, 0x8E1B1B);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, y - 10);
    cairo_curve_to(cr, 40, y - 5, 96, y - 5, 136, y - 10);
    Rgb(cr, 0xEF6F6C);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  cairo_path_destroy(outline);
  // High collar and zip.
  RoundRect(cr, 52, 8, 32, 18, 7);
  FillOutlined(cr, 0xC62828, 0x8E1B1B, 3);
  Line(cr, 68, 14, 68, 116, 0x37474F, 3.5);
  RoundRect(cr, 64, 26, 8, 10, 2);
  FillOutlined(cr, 0xB0BEC5, 0x37474F, 2);
}

// One smooth rubber glove, fingers up, centred on the origin, with a long
// flared cuff and a rolled lip.
void RubberGlove(cairo_t* cr, unsigned fill, unsigned line) {
  // Fingers, then the palm over their roots, then thumb and cuff.
  const double fingers[4][3] = {{-17, -44, 22}, {-6, -52, 28}, {5, -50, 26}, {16, -42, 20}};
  for (const auto& f : fingers) {
    RoundRect(cr, f[0] - 5.5, f[1], 11, f[2] + 14, 5.5);
    FillOutlined(cr, fill, line, 2.5);
  }
  cairo_save(cr);
  cairo_translate(cr, -22, -4);
  cairo_rotate(cr, -0.7);
  RoundRect(cr, -6, -22, 12, 30, 6);
  FillOutlined(cr, fill, line, 2.5);
  cairo_restore(cr);
  RoundRect(cr, -23, -24, 46, 40, 12);
  FillOutlined(cr, fill, line, 2.5);
  cairo_move_to(cr, -18, 12);
  cairo_line_to(cr, 18, 12);
  cairo_line_to(cr, 26, 52);
  cairo_line_to(cr, -26, 52);
  cairo_close_path(cr);
  FillOutlined(cr, fill, line, 2.5);
  RoundRect(cr, -29, 48, 58, 10, 5);
  FillOutlined(cr, fill, line, 2.5);
  // A shine down the palm: smooth rubber, not wool.
  Line(cr, 12, -16, 12, 4, 0xFFFFFF, 3);
}

void RubberGloves(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 46, 66);
  cairo_rotate(cr, -0.18);
  cairo_scale(cr, 0.92, 0.92);
  RubberGlove(cr, 0xFFC107, 0xB26A00);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, 90, 68);
  cairo_rotate(cr, 0.18);
  cairo_scale(cr, -0.92, 0.92);
  RubberGlove(cr, 0xFFD54F, 0xB26A00);
  cairo_restore(cr);
}

// A fried chicken wing: the two joints of the wing bent at the elbow and
// its pointed tip, in a crisp, bumpy coating; no bone sticking out (that is
// a drumstick).
void ChickenWing(cairo_t* cr) {
  struct Segment {
    double x0, y0, x1, y1, width;
  };
  const Segment parts[] = {{28, 36, 58, 88, 32}, {58, 88, 104, 62, 30}, {104, 62, 126, 30, 12}};
  // Everything once as a wide dark outline, then again in the coating's colour.
  for (int pass = 0; pass < 2; ++pass) {
    const double extra = pass == 0 ? 6 : 0;
    Rgb(cr, pass == 0 ? 0x7A3E0E : 0xDB8A2E);
    for (const Segment& p : parts) {
      cairo_move_to(cr, p.x0, p.y0);
      cairo_line_to(cr, p.x1, p.y1);
      cairo_set_line_width(cr, p.width + extra);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
      if (p.width < 20) continue;
      // Bumps along both edges: the crumbed coating.
      const double dx = p.x1 - p.x0, dy = p.y1 - p.y0, len = std::hypot(dx, dy);
      const double nx = -dy / len, ny = dx / len;
      for (double t = 0.1; t < 0.95; t += 0.2)
        for (int side = -1; side <= 1; side += 2) {
          const double r = p.width / 2;
          cairo_new_sub_path(cr);
          cairo_arc(cr, p.x0 + dx * t + nx * r * side, p.y0 + dy * t + ny * r * side, 5 + extra / 2, 0, 2 * M_PI);
          cairo_fill(cr);
        }
    }
  }
  const double crumbs[][2] = {{32, 44}, {42, 62}, {50, 78}, {36, 54}, {72, 82}, {84, 72}, {96, 70}, {80, 86}};
  for (const auto& c : crumbs) {
    Ellipse(cr, c[0], c[1], 4, 3, 0.3);
    Rgb(cr, 0xF5BD63);
    cairo_fill(cr);
  }
  Line(cr, 52, 86, 64, 78, 0xA65E17, 3);
}

// A cup of corn kernels, heaped, with a spoon in it: a street-stall corn cup.
void CornCup(cairo_t* cr) {
  // Spoon behind the heap.
  cairo_save(cr);
  cairo_translate(cr, 100, 30);
  cairo_rotate(cr, 0.6);
  RoundRect(cr, -4, -26, 8, 46, 4);
  FillOutlined(cr, 0xFFFFFF, 0x90A4AE, 2.5);
  Ellipse(cr, 0, -28, 9, 12, 0);
  FillOutlined(cr, 0xFFFFFF, 0x90A4AE, 2.5);
  cairo_restore(cr);
  // The heap: big round kernels piled over the rim.
  for (int row = 0; row < 4; ++row) {
    const int count = 7 - row;
    for (int i = 0; i < count; ++i) {
      const double x = 68 + (i - (count - 1) / 2.0) * 11.5;
      const double y = 60 - row * 9.5;
      Ellipse(cr, x, y, 6.2, 5.4, 0);
      FillOutlined(cr, 0xFFCA28, 0xC77C00, 2);
      Ellipse(cr, x - 1.8, y - 1.8, 1.8, 1.4, 0);
      Rgb(cr, 0xFFF3C4);
      cairo_fill(cr);
    }
  }
  // A paper cup: cream, with a green band like the husk.
  cairo_move_to(cr, 24, 62);
  cairo_line_to(cr, 112, 62);
  cairo_line_to(cr, 100, 122);
  cairo_line_to(cr, 36, 122);
  cairo_close_path(cr);
  FillOutlined(cr, 0xFFF8E1, 0x8D6E63, 3);
  cairo_move_to(cr, 28, 84);
  cairo_line_to(cr, 108, 84);
  cairo_line_to(cr, 104, 102);
  cairo_line_to(cr, 32, 102);
  cairo_close_path(cr);
  Rgb(cr, 0x43A047);
  cairo_fill(cr);
  RoundRect(cr, 20, 58, 96, 9, 4);
  FillOutlined(cr, 0xFFFFFF, 0x8D6E63, 2.5);
}

// A folded paper napkin, a corner turned up: what wipes a mouth.
void Napkin(cairo_t* cr) {
  cairo_translate(cr, 68, 64);
  cairo_rotate(cr, -0.25);
  cairo_move_to(cr, -44, -40);
  cairo_line_to(cr, 44, -40);
  cairo_line_to(cr, 44, 14);
  cairo_line_to(cr, 14, 44);
  cairo_line_to(cr, -44, 44);
  cairo_close_path(cr);
  FillOutlined(cr, 0xFFFFFF, 0x78909C, 3);
  // The turned-up corner.
  cairo_move_to(cr, 44, 14);
  cairo_line_to(cr, 14, 44);
  cairo_line_to(cr, 18, 18);
  cairo_close_path(cr);
  FillOutlined(cr, 0xE3F2FD, 0x78909C, 3);
  // Embossed border and the fold.
  cairo_rectangle(cr, -36, -32, 72, 68);
  const double dash[] = {4, 4};
  cairo_set_dash(cr, dash, 2, 0);
  Rgb(cr, 0x90CAF9);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  Line(cr, -44, 2, 18, 2, 0xB0BEC5, 2);
}

// A toilet sign: a rounded square of the room's colour with its white figure.
void SignFigure(cairo_t* cr, bool ladies) {
  RoundRect(cr, 6, 2, 124, 124, 18);
  FillOutlined(cr, ladies ? 0xC2255C : 0x1864AB, ladies ? 0x87163E : 0x0B3F75, 3);
  Rgb(cr, 0xFFFFFF);
  cairo_arc(cr, 68, 24, 11, 0, 2 * M_PI);
  cairo_fill(cr);
  if (ladies) {
    // Dress: a flared skirt from narrow shoulders; arms beside it; legs.
    cairo_move_to(cr, 56, 40);
    cairo_line_to(cr, 80, 40);
    cairo_line_to(cr, 96, 88);
    cairo_line_to(cr, 40, 88);
    cairo_close_path(cr);
    cairo_fill(cr);
    Line(cr, 54, 44, 42, 72, 0xFFFFFF, 8);
    Line(cr, 82, 44, 94, 72, 0xFFFFFF, 8);
    Line(cr, 60, 88, 60, 114, 0xFFFFFF, 9);
    Line(cr, 76, 88, 76, 114, 0xFFFFFF, 9);
  } else {
    // Trousers: straight body, arms, two long legs.
    RoundRect(cr, 52, 40, 32, 42, 7);
    cairo_fill(cr);
    Line(cr, 48, 46, 44, 80, 0xFFFFFF, 9);
    Line(cr, 88, 46, 92, 80, 0xFFFFFF, 9);
    Line(cr, 60, 78, 60, 114, 0xFFFFFF, 11);
    Line(cr, 76, 78, 76, 114, 0xFFFFFF, 11);
  }
}

// A child putting on a coat, seen from behind (so the child's left is the
// viewer's left, as the child sees it) until the coat is on; the last step,
// the zip, from the front.
enum class CoatStep { Hold, LeftSleeve, Behind, BothSleeves, Neat, Zip };

constexpr unsigned kSkin = 0xF1C27D, kSkinLine = 0xB07A3C;
constexpr unsigned kHair = 0x5D4037;
constexpr unsigned kShirt = 0xFFB300, kShirtLine = 0xB07A00;
constexpr unsigned kCoat = 0x1E88E5, kCoatLine = 0x0D47A1;

void Limb(cairo_t* cr, double x0, double y0, double x1, double y1, unsigned fill, unsigned line, double width) {
  Line(cr, x0, y0, x1, y1, line, width + 4);
  Line(cr, x0, y0, x1, y1, fill, width);
}

void Hand(cairo_t* cr, double x, double y) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, 6, 0, 2 * M_PI);
  FillOutlined(cr, kSkin, kSkinLine, 2.5);
}

// Coat body over the back (or the front), shoulders to below the hips.
void CoatBody(cairo_t* cr, double left, double right) {
  cairo_move_to(cr, left + 4, 36);
  cairo_line_to(cr, right - 4, 36);
  cairo_line_to(cr, right, 96);
  cairo_line_to(cr, left, 96);
  cairo_close_path(cr);
  FillOutlined(cr, kCoat, kCoatLine, 3);
}

void Child(cairo_t* cr, CoatStep step) {
  const bool front = step == CoatStep::Zip;
  // Legs and shoes.
  Limb(cr, 60, 90, 60, 118, 0x546E7A, 0x263238, 12);
  Limb(cr, 76, 90, 76, 118, 0x546E7A, 0x263238, 12);
  RoundRect(cr, 52, 116, 14, 8, 3);
  FillOutlined(cr, 0x37474F, 0x263238, 2);
  RoundRect(cr, 70, 116, 14, 8, 3);
  FillOutlined(cr, 0x37474F, 0x263238, 2);
  // Shirt.
  RoundRect(cr, 48, 36, 40, 56, 8);
  FillOutlined(cr, kShirt, kShirtLine, 3);

  // Arms: (shoulder, hand) for the viewer's left and right; in a sleeve or bare.
  struct Arm {
    double hx, hy;
    bool sleeved;
  };
  Arm left{40, 82, false}, right{96, 82, false};
  switch (step) {
    case CoatStep::Hold: right = {106, 26, false}; break;
    case CoatStep::LeftSleeve: left = {40, 82, true}; right = {98, 72, false}; break;
    case CoatStep::Behind: left = {40, 82, true}; right = {118, 58, false}; break;
    case CoatStep::BothSleeves: left = {40, 82, true}; right = {96, 82, true}; break;
    case CoatStep::Neat: left = {60, 40, true}; right = {76, 40, true}; break;
    case CoatStep::Zip: left = {40, 82, true}; right = {70, 66, true}; break;
  }

  auto DrawArm = [cr](const Arm& a, double sx) {
    const double sy = 42;
    if (a.sleeved) {
      Limb(cr, sx, sy, a.hx, a.hy, kCoat, kCoatLine, 13);
    } else {
      Limb(cr, sx, sy, a.hx, a.hy, kSkin, kSkinLine, 9);
      Limb(cr, sx, sy, sx + (a.hx - sx) * 0.3, sy + (a.hy - sy) * 0.3, kShirt, kShirtLine, 13);
    }
    Hand(cr, a.hx, a.hy);
  };
  if (step == CoatStep::Behind) DrawArm(right, 86);

  // The coat behind the child's right arm.
  if (step == CoatStep::Hold) {
    // Hanging from the raised hand by its collar, sleeves down.
    cairo_move_to(cr, 98, 28);
    cairo_line_to(cr, 116, 28);
    cairo_line_to(cr, 124, 90);
    cairo_line_to(cr, 92, 90);
    cairo_close_path(cr);
    FillOutlined(cr, kCoat, kCoatLine, 3);
    Limb(cr, 96, 32, 92, 74, kCoat, kCoatLine, 9);
    Limb(cr, 118, 32, 124, 74, kCoat, kCoatLine, 9);
    RoundRect(cr, 100, 22, 14, 8, 3);
    FillOutlined(cr, 0x1565C0, kCoatLine, 2);
  } else if (step == CoatStep::LeftSleeve) {
    // On the left shoulder only, the rest hanging down the left side.
    cairo_move_to(cr, 46, 36);
    cairo_line_to(cr, 70, 38);
    cairo_line_to(cr, 96, 74);
    cairo_line_to(cr, 94, 98);
    cairo_line_to(cr, 44, 96);
    cairo_close_path(cr);
    FillOutlined(cr, kCoat, kCoatLine, 3);
  } else if (step == CoatStep::Behind) {
    // Across the back, its right sleeve still empty, hanging.
    CoatBody(cr, 44, 92);
    Limb(cr, 90, 42, 98, 84, 0x1565C0, kCoatLine, 11);
  } else {
    CoatBody(cr, 44, 92);
  }

  // Arms over the coat: a sleeve is the coat's colour down to the wrist. The
  // bare arm that looks for the sleeve behind comes from under the coat.
  for (int side = 0; side < 2; ++side)
    if (!(step == CoatStep::Behind && side == 1)) DrawArm(side == 0 ? left : right, side == 0 ? 50 : 86);

  if (front) {
    // The front: the coat closes over the shirt up to the zip's pull.
    cairo_move_to(cr, 60, 36);
    cairo_line_to(cr, 76, 36);
    cairo_line_to(cr, 68, 62);
    cairo_close_path(cr);
    Rgb(cr, kShirt);
    cairo_fill(cr);
    Line(cr, 68, 62, 68, 94, kCoatLine, 3);
    RoundRect(cr, 64, 60, 8, 10, 2);
    FillOutlined(cr, 0xB0BEC5, 0x37474F, 2);
    Hand(cr, right.hx, right.hy);
  }
  // Collar.
  if (step != CoatStep::Hold && step != CoatStep::LeftSleeve) {
    RoundRect(cr, 54, 30, 28, 10, 4);
    FillOutlined(cr, 0x1565C0, kCoatLine, 2.5);
  }
  // Head: all hair from behind; a face from the front.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 68, 18, 15, 0, 2 * M_PI);
  if (!front) {
    FillOutlined(cr, kHair, 0x3E2723, 3);
    Ellipse(cr, 52, 20, 3, 5, 0);
    FillOutlined(cr, kSkin, kSkinLine, 1.5);
    Ellipse(cr, 84, 20, 3, 5, 0);
    FillOutlined(cr, kSkin, kSkinLine, 1.5);
  } else {
    FillOutlined(cr, kSkin, kSkinLine, 3);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 68, 16, 15, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    Rgb(cr, kHair);
    cairo_fill(cr);
    Ellipse(cr, 62, 20, 2, 2.5, 0);
    Ellipse(cr, 74, 20, 2, 2.5, 0);
    Rgb(cr, 0x3E2723);
    cairo_fill(cr);
    cairo_arc(cr, 68, 24, 5, 0.2 * M_PI, 0.8 * M_PI);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

const std::map<std::string, std::function<void(cairo_t*)>>& Table() {
  static const std::map<std::string, std::function<void(cairo_t*)>> table = {
      {"chicken_wing", ChickenWing},
      {"coat_hold", [](cairo_t* cr) { Child(cr, CoatStep::Hold); }},
      {"coat_left_sleeve", [](cairo_t* cr) { Child(cr, CoatStep::LeftSleeve); }},
      {"coat_behind", [](cairo_t* cr) { Child(cr, CoatStep::Behind); }},
      {"coat_both_sleeves", [](cairo_t* cr) { Child(cr, CoatStep::BothSleeves); }},
      {"coat_neat", [](cairo_t* cr) { Child(cr, CoatStep::Neat); }},
      {"coat_zip", [](cairo_t* cr) { Child(cr, CoatStep::Zip); }},
      {"corn_cup", CornCup},
      {"long_sleeve_top", LongSleeve},
      {"napkin", Napkin},
      {"puffer_jacket", Puffer},
      {"rubber_gloves", RubberGloves},
      {"sign_gents", [](cairo_t* cr) { SignFigure(cr, false); }},
      {"sign_ladies", [](cairo_t* cr) { SignFigure(cr, true); }},
      {"toothpaste", [](cairo_t* cr) { Toothpaste(cr, false); }},
      {"toothpaste_squeezed", [](cairo_t* cr) { Toothpaste(cr, true); }},
  };
  return table;
}

}  // namespace

bool HasDrawing(const std::string& name) { return Table().count(name) != 0; }

std::vector<std::string> DrawingNames() {
  std::vector<std::string> names;
  for (const auto& [name, draw] : Table()) names.push_back(name);
  return names;
}

Canvas Drawing(const std::string& name) {
  const auto found = Table().find(name);
  if (found == Table().end()) throw std::runtime_error("no drawing named '" + name + "'");
  const int w = kUnitW * kScale, h = kUnitH * kScale;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, kScale, kScale);
  found->second(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  // cairo's ARGB32 is premultiplied, one native-endian word a pixel, as Canvas is.
  Canvas canvas(w, h);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      float* out = canvas.At(x, y);
      out[0] = static_cast<float>((p >> 16) & 0xFF) / 255.0f;
      out[1] = static_cast<float>((p >> 8) & 0xFF) / 255.0f;
      out[2] = static_cast<float>(p & 0xFF) / 255.0f;
      out[3] = static_cast<float>((p >> 24) & 0xFF) / 255.0f;
    }
  }
  cairo_surface_destroy(surface);
  return canvas;
}

}  // namespace tools
