// The printed picture book: one page picture per chapter (what the camera
// recognises and what is printed) and the printable book, a PDF of A4 pages
// (a cover, then the nine pages at print size), drawn with cairo from the
// routines' titles and step pictures.
//   make_book SOURCE CONTENT_DIR
// writes CONTENT_DIR/pictures/book/page<k>.png and
// CONTENT_DIR/book/Quillory.pdf.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// At 3 pixels per millimetre this is 210 by 297 mm, which is A4.
constexpr double kPageW = 630, kPageH = 891;     // pixels of a page picture (3 per millimetre)
// The same A4 at 72 points per inch, so a page drawn in pixels scales to the PDF without
// distortion.
constexpr double kA4W = 595.276, kA4H = 841.89;  // points
constexpr const char* kFont = "Noto Sans CJK HK";

// Channels run from 0 to 1, as cairo takes them.
struct Rgb {
  double r, g, b;
};

// Takes "#RRGGBB": "#3A86C8" gives 58/255, 134/255 and 200/255. Text that is no hex number makes
// stoul throw, and main() reports it.
Rgb Hex(const std::string& s) {
  const auto v = std::stoul(s.substr(1, 6), nullptr, 16);
  return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

// A small generator of our own, so the pages are the same on every machine.
struct Lcg {
  // The whole state; the same seed gives the same sequence.
  uint64_t s;
  double Next() {
    // The unsigned overflow is intended: it wraps modulo 2^64.
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 53 bits divided by 2^53, which a double holds exactly, so the result is at least 0
    // and below 1.
    return static_cast<double>(s >> 11) / 9007199254740992.0;
  }
  double Range(double a, double b) { return a + (b - a) * Next(); }
};

// Owns one cairo surface. Copying is ruled out because two owners would release the same reference
// twice.
struct Surface {
  cairo_surface_t* s = nullptr;
  explicit Surface(cairo_surface_t* surface) : s(surface) {}
  ~Surface() {
    if (s) cairo_surface_destroy(s);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
};

// `steps` and `pictures` run in parallel: pictures[i] belongs to steps[i].
struct Chapter {
  int number;
  std::string title;
  Rgb theme;
  std::vector<std::string> steps;
  std::vector<std::shared_ptr<Surface>> pictures;  // the step pictures, scaled down for print
};

// Returns a square picture of `size` pixels. The scale comes from the width alone, so a source
// taller than wide loses its bottom.
std::shared_ptr<Surface> LoadPicture(const fs::path& file, int size) {
  Surface png(cairo_image_surface_create_from_png(file.string().c_str()));
  // cairo reports a failed load through the surface's status, not through a null pointer.
  if (cairo_surface_status(png.s) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(file.string() + ": cannot read the picture (run tools/make-content first)");
  auto out = std::make_shared<Surface>(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
  cairo_t* cr = cairo_create(out->s);
  const double k = size / static_cast<double>(cairo_image_surface_get_width(png.s));
  cairo_scale(cr, k, k);
  cairo_set_source_surface(cr, png.s, 0, 0);
  // The filter belongs to the pattern that the source call has just made, so it has to be set
  // after that call.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint(cr);
  cairo_destroy(cr);
  return out;
}

// Leaves a path for the caller to fill or stroke. cairo_arc draws a line from the current point to
// its start, so the four corner arcs bring the sides with them and closing adds the top edge. The
// new sub-path keeps an older point from being joined to the first arc.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Text centred on (cx, baseline y), shrunk to fit `maxW`.
void Centred(cairo_t* cr, const std::string& text, double cx, double y, double size, double maxW, bool bold) {
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  // A text 600 wide at size 44 with 510 allowed is set at 44 * 510 / 600 = 37.4. It is measured
  // again because the centring below needs the new width.
  if (e.x_advance > maxW) {
    cairo_set_font_size(cr, size * maxW / e.x_advance);
    cairo_text_extents(cr, text.c_str(), &e);
  }
  cairo_move_to(cr, cx - e.x_advance / 2, y);
  cairo_show_text(cr, text.c_str());
}

// Confetti of small shapes all over the page: what the camera's tracker
// finds its points on, and cheerful to look at.
void Confetti(cairo_t* cr, uint64_t seed, Rgb theme, int count) {
  // Every shape draws its numbers from this one sequence, so adding, removing or reordering a call
  // changes all shapes after it and with them the pages.
  Lcg rnd{seed};
  const Rgb colours[] = {theme, Hex("#F4A261"), Hex("#2A9D8F"), Hex("#E76F51"), Hex("#8AB17D"), Hex("#6D597A"),
                         Hex("#E9C46A"), Hex("#457B9D")};
  for (int i = 0; i < count; ++i) {
    // The 8 is the number of entries in `colours`; the two must change together.
    const Rgb c = colours[static_cast<int>(rnd.Range(0, 8)) % 8];
    // Declarators are initialised from left to right, so the order of these draws is fixed.
    const double x = rnd.Range(0, kPageW), y = rnd.Range(0, kPageH), s = rnd.Range(5, 22), a = rnd.Range(0, M_PI);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a);
    // Only one argument draws a number; with several, the order of evaluation would be up to the
    // compiler.
    cairo_set_source_rgba(cr, c.r, c.g, c.b, rnd.Range(0.45, 0.9));
    switch (static_cast<int>(rnd.Range(0, 4)) % 4) {
      case 0: cairo_arc(cr, 0, 0, s / 2, 0, 2 * M_PI); break;
      case 1: cairo_rectangle(cr, -s / 2, -s / 4, s, s / 2); break;
      case 2:
        cairo_move_to(cr, 0, -s / 2);
        cairo_line_to(cr, s / 2, s / 2);
        cairo_line_to(cr, -s / 2, s / 2);
        cairo_close_path(cr);
        break;
      default:
        // A five-pointed star: ten points, 36 degrees apart, alternate between radius s/2 and s/4.
        // The first points up, as y grows downwards.
        for (int k = 0; k < 10; ++k) {
          const double r = (k % 2 ? s / 4 : s / 2), t = k * M_PI / 5;
          if (k == 0) cairo_move_to(cr, r * std::sin(t), -r * std::cos(t));
          else cairo_line_to(cr, r * std::sin(t), -r * std::cos(t));
        }
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

void Paper(cairo_t* cr, Rgb theme) {
  // A near-white tint of the theme; the factors keep each channel at or below 1. It paints over
  // everything, so it has to come first.
  cairo_set_source_rgb(cr, 0.97 + 0.03 * theme.r, 0.96 + 0.03 * theme.g, 0.93 + 0.03 * theme.b);
  cairo_paint(cr);
}

// One chapter's page in page-picture pixels.
void DrawPage(cairo_t* cr, const Chapter& ch) {
  Paper(cr, ch.theme);
  // The seed comes from the chapter number, so each number has its own pattern and keeps it from
  // run to run.
  Confetti(cr, 1000 + static_cast<uint64_t>(ch.number), ch.theme, 2200);
  // Title board.
  RoundRect(cr, 40, 28, kPageW - 80, 112, 22);
  cairo_set_source_rgb(cr, ch.theme.r, ch.theme.g, ch.theme.b);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  Centred(cr, "第" + std::to_string(ch.number) + "章", kPageW / 2, 70, 28, kPageW - 120, true);
  Centred(cr, ch.title, kPageW / 2, 122, 44, kPageW - 120, true);
  // The steps, two columns, in order.
  const int n = static_cast<int>(ch.steps.size());
  // Rounded up: five steps take three rows and leave the last cell empty.
  const int rows = (n + 1) / 2;
  // With six steps there are three rows, so a cell is (891 - 168 - 24) / 3 = 233 high and 285
  // wide.
  const double top = 168, cellH = (kPageH - top - 24) / rows, cellW = (kPageW - 60) / 2;
  // The smaller limit wins: min(233 - 54, 285 - 60) = 179. The 54 leaves room for the gap above
  // the picture and the step's text below it.
  const double pic = std::min(cellH - 54, cellW - 60);
  for (int i = 0; i < n; ++i) {
    // Left to right, then down: i = 3 lands in the second column of the second row.
    const double x = 30 + (i % 2) * cellW, y = top + (i / 2) * cellH;
    RoundRect(cr, x + 8, y + 4, cellW - 16, cellH - 10, 16);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    // Keeps the path, so the outline below can stroke the same shape.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgb(cr, ch.theme.r, ch.theme.g, ch.theme.b);
    cairo_stroke(cr);
    const double px = x + (cellW - pic) / 2, py = y + 10;
    cairo_save(cr);
    cairo_translate(cr, px, py);
    const double k = pic / cairo_image_surface_get_width(ch.pictures[static_cast<size_t>(i)]->s);
    cairo_scale(cr, k, k);
    // The source is placed by the transformation in force at this call, so the translation and
    // scale must come before it.
    cairo_set_source_surface(cr, ch.pictures[static_cast<size_t>(i)]->s, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // Step number badge.
    cairo_arc(cr, x + 30, y + 28, 17, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, ch.theme.r, ch.theme.g, ch.theme.b);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    Centred(cr, std::to_string(i + 1), x + 30, y + 36, 22, 30, true);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    Centred(cr, ch.steps[static_cast<size_t>(i)], x + cellW / 2, y + cellH - 16, 22, cellW - 30, true);
  }
}

// Drawn in page-picture pixels like DrawPage(), so one scale in main() serves the cover and the
// pages.
void DrawCover(cairo_t* cr, const std::vector<Chapter>& chapters) {
  const Rgb blue = Hex("#3A86C8");
  Paper(cr, blue);
  Confetti(cr, 7, blue, 700);
  RoundRect(cr, 50, 90, kPageW - 100, 230, 30);
  cairo_set_source_rgb(cr, blue.r, blue.g, blue.b);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  Centred(cr, "日常小步", kPageW / 2, 190, 76, kPageW - 140, true);
  Centred(cr, "互動圖書", kPageW / 2, 280, 60, kPageW - 140, true);
  RoundRect(cr, 50, 360, kPageW - 100, 470, 24);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.94);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
  Centred(cr, "打開「互動圖書」，用鏡頭對住每一頁：", kPageW / 2, 410, 24, kPageW - 140, true);
  // Nine chapters put the last baseline at 460 + 40 * 8 = 780, inside the white board, which ends
  // at 830. An eleventh line would fall below it.
  for (size_t i = 0; i < chapters.size(); ++i)
    Centred(cr, "第" + std::to_string(chapters[i].number) + "章　" + chapters[i].title, kPageW / 2,
            460 + 40 * static_cast<double>(i), 26, kPageW - 160, false);
}

std::vector<Chapter> ReadChapters(const fs::path& source, const fs::path& content) {
  std::ifstream in(source);
  if (!in) throw std::runtime_error(source.string() + ": cannot read");
  // The last two arguments make a syntax error throw and let the file hold comments.
  const json root = json::parse(in, nullptr, true, true);
  std::vector<Chapter> out;
  // at() throws on a missing key, so an incomplete routine ends the run with a message.
  for (const auto& r : root.at("routines")) {
    Chapter c;
    c.number = r.at("id").get<int>();
    c.title = r.at("title").get<std::string>();
    c.theme = Hex(r.at("theme").get<std::string>());
    // Picture files count steps from 1 within each chapter: the third step of chapter 2 is
    // r2_s3.png.
    int j = 1;
    for (const auto& s : r.at("steps")) {
      c.steps.push_back(s.at("text").get<std::string>());
      c.pictures.push_back(LoadPicture(
          content / ("pictures/steps/r" + std::to_string(c.number) + "_s" + std::to_string(j++) + ".png"), 192));
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace

// Returns 2 for a wrong call and 1 for a failure, which the helpers report by throwing.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_book ROUTINES_JSON CONTENT_DIR\n");
    return 2;
  }
  try {
    const fs::path content = argv[2];
    const auto chapters = ReadChapters(argv[1], content);
    fs::create_directories(content / "pictures/book");
    fs::create_directories(content / "book");
    for (const Chapter& ch : chapters) {
      Surface page(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kPageW), static_cast<int>(kPageH)));
      cairo_t* cr = cairo_create(page.s);
      DrawPage(cr, ch);
      cairo_destroy(cr);
      const fs::path file = content / ("pictures/book/page" + std::to_string(ch.number) + ".png");
      if (cairo_surface_write_to_png(page.s, file.string().c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(file.string() + ": cannot write");
    }
    const fs::path pdf = content / "book/Quillory.pdf";
    Surface doc(cairo_pdf_surface_create(pdf.string().c_str(), kA4W, kA4H));
    cairo_pdf_surface_set_metadata(doc.s, CAIRO_PDF_METADATA_TITLE, "日常小步 互動圖書");
    // A fixed value, as cairo would otherwise put the time of the run into the file.
    cairo_pdf_surface_set_metadata(doc.s, CAIRO_PDF_METADATA_CREATE_DATE, "2026-01-01T00:00:00Z");
    cairo_t* cr = cairo_create(doc.s);
    // Both factors are about 0.945. The scale stays in force after cairo_show_page(), so it is set
    // once for all pages.
    cairo_scale(cr, kA4W / kPageW, kA4H / kPageH);
    DrawCover(cr, chapters);
    cairo_show_page(cr);
    for (const Chapter& ch : chapters) {
      // The page is drawn anew into the PDF rather than pasted from its PNG, so its shapes are not
      // limited to the picture's pixels.
      DrawPage(cr, ch);
      cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes out the rest of the PDF, so the status is asked only afterwards, when a
    // failed write can show.
    cairo_surface_finish(doc.s);
    if (cairo_surface_status(doc.s) != CAIRO_STATUS_SUCCESS) throw std::runtime_error(pdf.string() + ": cannot write");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_book: %s\n", e.what());
    return 1;
  }
  return 0;
}
