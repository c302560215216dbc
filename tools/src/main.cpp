// make_content: turns tools/sources/routines.json into the pictures and
// sounds under content/. Usually started through tools/make-content.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "content_source.h"
#include "glyph_source.h"
#include "picture_painter.h"
#include "sound_maker.h"
#include "speech_texts.h"
#include "surface_io.h"

namespace fs = std::filesystem;

namespace {

// The command line as given. An empty string means the option was absent; only source and out are
// required.
struct Options {
  std::string source;
  std::string out;
  std::string games;  // folder of game sources, optional
  std::string work;
  std::string texts;   // content folder whose texts are spoken, optional
  std::string speech;  // the texts the code writes, optional
  // Zero or less lets Run() take the number of hardware threads.
  int jobs = 0;
};

void Usage() {
  std::cerr << "usage: make_content --source FILE --out CONTENT_DIR [--games DIR] [--texts CONTENT_DIR]"
               " [--speech FILE] [--work DIR] [--jobs N]\n";
}

// Reads strict pairs of name and value. An unknown name or a name without a value gives false, and
// when an option is repeated the last value wins.
bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    if (arg == "--source") {
      options.source = value;
    } else if (arg == "--out") {
      options.out = value;
    } else if (arg == "--games") {
      options.games = value;
    } else if (arg == "--texts") {
      options.texts = value;
    } else if (arg == "--speech") {
      options.speech = value;
    } else if (arg == "--work") {
      options.work = value;
    } else if (arg == "--jobs") {
      // atoi gives 0 for a value that is no number, which then counts as not given.
      options.jobs = std::atoi(value.c_str());
    } else {
      return false;
    }
  }
  return !options.source.empty() && !options.out.empty();
}

// The generated folders hold nothing else, so leftovers of a removed step
// or picture are cleared before writing.
void ClearGenerated(const fs::path& folder, const std::string& extension) {
  // Created first, since iterating over a missing folder throws. Only files directly inside are
  // removed; subfolders stay.
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == extension) fs::remove(entry.path());
  }
}

// Every game's folder is made afresh: a removed game leaves nothing behind.
void ClearGeneratedTree(const fs::path& folder) {
  if (fs::exists(folder)) fs::remove_all(folder);
  fs::create_directories(folder);
}

// Loads the .json files that lie directly in the folder. No folder, or one that does not exist,
// simply means no games.
std::vector<tools::GameSource> LoadGameSources(const std::string& folder) {
  std::vector<tools::GameSource> games;
  if (folder.empty() || !fs::is_directory(folder)) return games;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory iteration has no fixed order; sorting handles the games in the same order on every
  // run.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) games.push_back(tools::LoadGameSource(f.string()));
  return games;
}

// Paints one recipe and saves it, making its folder if needed. Errors from the painter speak of a
// glyph or a font, so the picture's name is put in front to show which recipe to look at.
void WritePicture(tools::PicturePainter& painter, const tools::PictureRecipe& recipe, const fs::path& pictures) {
  const fs::path path = pictures / recipe.file;
  fs::create_directories(path.parent_path());
  try {
    tools::SavePng(painter.Paint(recipe), path.string());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("pictures/" + recipe.file + ": " + e.what());
  }
}

// Loads the sources, clears the old output, queues the sounds, then makes them on a second thread
// while this one paints. A failed sound is reported at the end and gives 1, but a failed picture
// throws and ends the run.
int Run(const Options& options) {
  const auto started = std::chrono::steady_clock::now();
  // Both loads come before any clearing, so a source that fails its checks leaves the earlier
  // output in place.
  const tools::ContentSource source = tools::LoadContentSource(options.source);
  const std::vector<tools::GameSource> games = LoadGameSources(options.games);
  const fs::path out(options.out);
  const fs::path pictures = out / "pictures";
  const fs::path sounds = out / "sounds";
  for (const char* folder : {"steps", "menu", "ui"}) ClearGenerated(pictures / folder, ".png");
  for (const char* folder : {"narration", "fx"}) ClearGenerated(sounds / folder, ".wav");
  ClearGeneratedTree(pictures / "games");
  ClearGeneratedTree(sounds / "games");
  const auto spoken = options.texts.empty() ? std::map<std::string, std::string>{}
                                            : tools::CollectSpeechTexts(options.texts, options.speech);
  // Cleared only after the texts were collected, so a content file that cannot be read leaves the
  // old speech clips alone.
  if (!options.texts.empty()) ClearGeneratedTree(sounds / "speech");

  fs::path work = options.work;
  bool ownWork = false;
  if (work.empty()) {
    std::string pattern = (fs::temp_directory_path() / "make_content.XXXXXX").string();
    // mkdtemp creates the folder and writes its real name over the six X's, which is why pattern
    // has to be a writable string.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a work folder");
    work = pattern;
    // Only a folder made here is deleted at the end; one given with --work keeps its intermediate
    // files and logs.
    ownWork = true;
  }
  fs::create_directories(work);

  tools::SoundMaker maker(work.string());
  size_t soundCount = 0;
  for (const tools::Routine& r : source.routines) {
    // Routine 3 gets r3_title.wav and, counting steps from 1, r3_s1.wav, r3_s2.wav and so on.
    const std::string prefix = (sounds / "narration" / "r").string() + std::to_string(r.id);
    maker.AddNarration(r.title, source.narration, prefix + "_title.wav");
    for (size_t k = 0; k < r.steps.size(); ++k) {
      maker.AddNarration(r.steps[k].speech, source.narration, prefix + "_s" + std::to_string(k + 1) + ".wav");
    }
    soundCount += 1 + r.steps.size();
  }
  for (const tools::SoundRecipe& s : source.sounds) {
    maker.AddEffect(s, (sounds / "fx" / (s.name + ".wav")).string());
    ++soundCount;
  }
  for (const tools::GameSource& g : games) {
    for (const tools::Narration& n : g.narration) {
      // The file may lie in subfolders, and sox does not create missing folders for its output.
      fs::create_directories((sounds / n.file).parent_path());
      maker.AddNarration(n.text, source.narration, (sounds / n.file).string());
    }
    for (const tools::SoundRecipe& s : g.sounds) {
      const fs::path path = sounds / "games" / g.name / (s.name + ".wav");
      fs::create_directories(path.parent_path());
      maker.AddEffect(s, path.string());
    }
    soundCount += g.narration.size() + g.sounds.size();
  }
  if (!options.texts.empty()) {
    // Every text heard: one clip a text, and the index the app looks it up in.
    nlohmann::json index = nlohmann::json::object();
    for (const auto& [text, file] : spoken) {
      std::string said = text;
      // Line breaks become spaces for the voice only; the map's own text stays as it was.
      for (char& c : said)
        if (c == '\n') c = ' ';
      if (!said.empty() && said[0] == '-') said.insert(0, " ");  // never read as an option
      maker.AddNarration(said, source.narration, (sounds / "speech" / file).string());
      // Keyed by the collected text, not by the altered one in said, so a lookup with the original
      // string finds its clip.
      index[text] = file;
    }
    std::ofstream(sounds / "speech" / "index.json", std::ios::binary) << index.dump(1) << "\n";
    soundCount += spoken.size();
  }
  // hardware_concurrency() may return 0 when the number is unknown, hence the lower limit of 1.
  const int jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::string> failures;
  // Sounds come from other programs; paint the pictures meanwhile.
  std::thread soundThread([&] { failures = maker.Run(jobs); });

  size_t pictureCount = 0;
  try {
    // Declared before the painter, which keeps a reference to it and so must be destroyed first.
    tools::GlyphSource glyphs(source.fonts);
    tools::PicturePainter painter(glyphs);
    for (const tools::Routine& r : source.routines) {
      WritePicture(painter, r.menu, pictures);
      for (const tools::Step& s : r.steps) WritePicture(painter, s.picture, pictures);
      pictureCount += 1 + r.steps.size();
    }
    for (const tools::PictureRecipe& p : source.pictures) WritePicture(painter, p, pictures);
    pictureCount += source.pictures.size();
    for (const tools::GameSource& g : games) {
      for (const tools::PictureRecipe& p : g.pictures) WritePicture(painter, p, pictures);
      pictureCount += g.pictures.size();
    }
  } catch (...) {
    // Destroying a thread that was not joined would end the program. The join also has to come
    // before the work folder is deleted, as running tools still read and write there.
    soundThread.join();
    if (ownWork) fs::remove_all(work);
    throw;
  }
  soundThread.join();
  if (ownWork) fs::remove_all(work);
  for (const std::string& f : failures) std::cerr << "make_content: " << f << "\n";
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("make_content: %zu pictures, %zu sounds (%zu failed) in %.1f s\n", pictureCount, soundCount,
              failures.size(), seconds);
  return failures.empty() ? 0 : 1;
}

}  // namespace

// Exits with 2 for a wrong command line, 1 when loading, painting or a sound failed, and 0
// otherwise.
int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    Usage();
    return 2;
  }
  try {
    return Run(options);
  } catch (const std::exception& e) {
    std::cerr << "make_content: " << e.what() << "\n";
    return 1;
  }
}
