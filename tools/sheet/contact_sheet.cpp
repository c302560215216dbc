// contact_sheet CONTENT OUT: one review sheet a picture folder, every picture
// with the word it stands for beneath it, so a reviewer sees at a glance a
// picture that contradicts its word or looks like its neighbour.
//   steps.png   a row a routine (its title first, then the steps in order)
//   menu.png    the routines' menu pictures with their titles
//   games_NAME.png, ui.png, book.png   the other folders
// The word comes from the records (the `name` beside a picture path), the
// routines' step texts and titles, else the game's narration of the same
// name, else the file name in brackets: a bracketed label is a picture no
// record names. Not content: the sheets go to build/ and are never committed.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kFont = "Noto Sans CJK HK";
constexpr int kCell = 200;     // picture box
constexpr int kLabel = 64;     // two lines of label under it
constexpr int kGap = 16;
constexpr int kColumns = 8;

struct Entry {
  std::string file;  // relative to content/
  std::string word;
};

// Comments in the JSON are allowed. A syntax error or a file that cannot be read throws, and the
// caller decides whether that ends the program.
json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, true, /*ignore_comments=*/true);
}

bool IsPicturePath(const std::string& s) {
  return s.rfind("pictures/", 0) == 0 && s.size() > 4 && s.compare(s.size() - 4, 4, ".png") == 0;
}

// Every record object that holds a picture path gives that picture its name.
void CollectNames(const json& j, std::map<std::string, std::string>& words) {
  // The name applies only to pictures held directly by this object. A nested object is searched
  // afresh and does not inherit it.
  if (j.is_object()) {
    std::string name;
    // The first of these keys that holds a string wins, so `name` goes before `title`; a key with
    // another kind of value is passed over.
    for (const char* key : {"name", "clothName", "title", "text"}) {
      auto it = j.find(key);
      if (it != j.end() && it->is_string()) {
        name = *it;
        break;
      }
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it->is_string() && IsPicturePath(*it) && !name.empty()) {
        std::string word = name;
        // For an object named 杯, the picture under "image" is labelled 杯 and the one under "open"
        // 杯（open）, so two pictures of one object can be told apart.
        if (it.key() != "image" && it.key() != "sprite") word += "（" + it.key() + "）";
        // emplace keeps an existing entry, so a picture named by several records keeps the first
        // word found.
        words.emplace(it->get<std::string>(), word);
      } else {
        // Plain strings and numbers also come here and end at once, being neither object nor
        // array.
        CollectNames(*it, words);
      }
    }
  } else if (j.is_array()) {
    for (const auto& e : j) CollectNames(e, words);
  }
}

// Only builds the path; the caller fills it. The arcs run clockwise from the top right corner, and
// cairo joins them with the straight sides.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Centres the text on cx with its baseline at y. Text wider than maxW is shrunk to fit: 300 wide
// at size 24 with 192 allowed becomes size 15.36.
void Text(cairo_t* cr, const std::string& text, double cx, double y, double size, double maxW) {
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  if (e.x_advance > maxW) {
    cairo_set_font_size(cr, size * maxW / e.x_advance);
    // Measured again, because the centring below needs the width at the new size.
    cairo_text_extents(cr, text.c_str(), &e);
  }
  cairo_move_to(cr, cx - e.x_advance / 2, y);
  cairo_show_text(cr, text.c_str());
}

// Rows of entries; a row that is longer than kColumns wraps.
void Sheet(const fs::path& content, const std::vector<std::vector<Entry>>& rows, const std::string& heading,
           const fs::path& out) {
  int lines = 0;
  // Rounds up: 9 entries in 8 columns give (9 + 7) / 8 = 2 lines. An empty row still takes one
  // line.
  for (const auto& row : rows) lines += std::max<int>(1, (row.size() + kColumns - 1) / kColumns);
  // 16 + 8 * (200 + 16) = 1744 pixels wide. In the height, 60 is the heading and a line takes 200
  // + 64 + 16 = 280.
  const int w = kGap + kColumns * (kCell + kGap);
  const int h = 60 + lines * (kCell + kLabel + kGap) + kGap;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  Text(cr, heading, w / 2.0, 42, 30, w - 40);
  int line = 0;
  for (const auto& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      const int x = kGap + static_cast<int>(i % kColumns) * (kCell + kGap);
      // `line` is the first line of this row; entry 9 lands in column 1, one line further down.
      const int y = 60 + (line + static_cast<int>(i / kColumns)) * (kCell + kLabel + kGap);
      // A chequer shows where a picture is transparent.
      for (int cy = 0; cy < kCell; cy += 20)
        for (int cx = 0; cx < kCell; cx += 20) {
          const bool dark = ((cx + cy) / 20) % 2;
          cairo_set_source_rgb(cr, dark ? 0.8 : 0.9, dark ? 0.8 : 0.9, dark ? 0.8 : 0.9);
          cairo_rectangle(cr, x + cx, y + cy, 20, 20);
          cairo_fill(cr);
        }
      // For a missing or unreadable file cairo returns a surface with an error status, not null.
      // The cell then shows the bare chequer above its label, and the surface is still destroyed.
      cairo_surface_t* png = cairo_image_surface_create_from_png((content / row[i].file).string().c_str());
      if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
        const double pw = cairo_image_surface_get_width(png), ph = cairo_image_surface_get_height(png);
        // The smaller factor keeps the whole picture in the box: 400 x 200 gives 0.5, drawn 200 x
        // 100 with 50 pixels free above and below. Small pictures are enlarged.
        const double k = std::min(kCell / pw, kCell / ph);
        // The move and scale below must be undone before the label and the next cell are drawn.
        cairo_save(cr);
        cairo_translate(cr, x + (kCell - pw * k) / 2, y + (kCell - ph * k) / 2);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, png, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
        cairo_paint(cr);
        cairo_restore(cr);
      }
      cairo_surface_destroy(png);
      cairo_set_source_rgb(cr, 1, 1, 1);
      RoundRect(cr, x, y + kCell + 4, kCell, kLabel - 8, 6);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
      Text(cr, row[i].word, x + kCell / 2.0, y + kCell + 32, 24, kCell - 8);
      cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
      Text(cr, fs::path(row[i].file).filename().string(), x + kCell / 2.0, y + kCell + 52, 14, kCell - 8);
    }
    // Must count as the sum at the top does, or rows would run past the bottom of the surface.
    line += std::max<int>(1, (row.size() + kColumns - 1) / kColumns);
  }
  cairo_destroy(cr);
  cairo_surface_write_to_png(s, out.string().c_str());
  cairo_surface_destroy(s);
  std::printf("%s\n", out.string().c_str());
}

// Sorted, since a directory is listed in no fixed order. A missing folder gives an empty list,
// hence a sheet with one blank line.
std::vector<std::string> PngsIn(const fs::path& dir) {
  std::vector<std::string> files;
  if (!fs::is_directory(dir)) return files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".png") files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: contact_sheet CONTENT SOURCES OUT\n");
    return 2;
  }
  const fs::path content = argv[1], sources = argv[2], out = argv[3];
  fs::create_directories(out);

  std::map<std::string, std::string> words;
  for (const char* dir : {"records", "scenes", "prefabs"})
    if (fs::is_directory(content / dir))
      for (const auto& e : fs::recursive_directory_iterator(content / dir))
        if (e.path().extension() == ".json") {
          // A broken record only costs some labels, so it is reported and passed over. The sources
          // read further down are not guarded this way, and an error there ends the run.
          try {
            CollectNames(ReadJson(e.path()), words);
          } catch (const std::exception& ex) {
            std::fprintf(stderr, "%s: %s (skipped)\n", e.path().string().c_str(), ex.what());
          }
        }

  const json routines = ReadJson(sources / "routines.json");
  std::vector<std::vector<Entry>> stepRows;
  std::vector<Entry> menu;
  for (const auto& r : routines.at("routines")) {
    const int id = r.at("id");
    const std::string title = r.at("title");
    menu.push_back({"pictures/menu/r" + std::to_string(id) + ".png", title});
    std::vector<Entry> row;
    // Braces evaluate from left to right, so n++ names the file before the label uses n - 1: the
    // first step gives _s1.png and the label starts with 1. Keep the two in this order.
    int n = 1;
    for (const auto& s : r.at("steps"))
      row.push_back({"pictures/steps/r" + std::to_string(id) + "_s" + std::to_string(n++) + ".png",
                     std::to_string(n - 1) + " " + s.at("text").get<std::string>()});
    stepRows.push_back(row);
  }
  Sheet(content, stepRows, "步驟圖（每行一個程序，按正確次序）", out / "steps.png");
  Sheet(content, {menu}, "程序圖", out / "menu.png");

  // The word from the records goes first. For cup.png the narration is then searched for cup,
  // name_cup and place_cup in turn, and the first hit stays.
  auto folder = [&](const std::string& rel, const std::map<std::string, std::string>& narration) {
    std::vector<Entry> row;
    for (const auto& f : PngsIn(content / rel)) {
      const std::string path = rel + "/" + f;
      const std::string stem = fs::path(f).stem().string();
      std::string word;
      if (auto it = words.find(path); it != words.end()) word = it->second;
      for (const std::string& key : {stem, "name_" + stem, "place_" + stem})
        if (word.empty())
          if (auto it = narration.find(key); it != narration.end()) word = it->second;
      if (word.empty()) word = "[" + stem + "]";
      row.push_back({path, word});
    }
    return row;
  };
  // This folder must exist, as the iterator throws otherwise. The order of games does not matter,
  // because each writes a sheet of its own.
  for (const auto& game : fs::directory_iterator(content / "pictures/games")) {
    const std::string name = game.path().filename().string();
    std::map<std::string, std::string> narration;
    // A game without a source file keeps an empty narration map; its pictures then depend on the
    // records for a word.
    if (fs::exists(sources / "games" / (name + ".json"))) {
      const json src = ReadJson(sources / "games" / (name + ".json"));
      if (src.contains("narration"))
        for (const auto& n : src["narration"])
          narration[fs::path(n.at("file").get<std::string>()).stem().string()] = n.at("text");
    }
    Sheet(content, {folder("pictures/games/" + name, narration)}, name, out / ("games_" + name + ".png"));
  }
  // These folders have no narration, so a picture gets its word from the records or shows its
  // bracketed file name.
  Sheet(content, {folder("pictures/ui", {})}, "ui", out / "ui.png");
  Sheet(content, {folder("pictures/book", {})}, "book", out / "book.png");
  return 0;
}
