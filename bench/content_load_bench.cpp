// Building a 2,000-object UI scene from JSON: file read, parse, objects,
// components, fields, refs, template instances.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/content/content.h"
#include "platform/content/content_pack.h"
#include "platform/core/engine.h"

namespace {

// The defaults here stand for whatever a component's JSON leaves out: the template's Icon gives
// only a sprite, its Frame only a fill of 0.5.
struct BImage : ds::Component {
  ds::Color color;
  float fill = 1;
  bool raycastTarget = true;
  std::string sprite;
};
struct BText : ds::Component {
  std::string text;
  int size = 32;
  ds::Color color;
};
// Both refs are written in the JSON as object paths, so loading this scene also exercises path
// lookup, to an object for `icon` and to a component for `caption`.
struct BCell : ds::Component {
  ds::Ref<ds::Object> icon;
  ds::Ref<BText> caption;
  int index = 0;
};
// These namespace-scope constants register the types during static initialisation, before any
// benchmark runs. The quoted names must match the "type" values and field keys that MakeContent
// writes.
const auto r1 = ds::Register<BImage>("BImage").Field("color", &BImage::color).Field("fill", &BImage::fill)
                    .Field("raycastTarget", &BImage::raycastTarget).Field("sprite", &BImage::sprite);
const auto r2 = ds::Register<BText>("BText").Field("text", &BText::text).Field("size", &BText::size).Field("color", &BText::color);
const auto r3 = ds::Register<BCell>("BCell").Field("icon", &BCell::icon).Field("caption", &BCell::caption).Field("index", &BCell::index);

// Both benchmarks call this, and the folder name is fixed, so a second call rewrites the same
// files with the same content.
std::string MakeContent() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "ds_content_bench";
  // An ofstream does not create missing folders, so these must exist before the writes below.
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "prefabs");
  using ds::json;
  // The stream is a temporary, so the file is flushed and closed by the end of the statement.
  std::ofstream(dir / "scenes/index.json") << R"([{"name": "Big", "file": "scenes/Big.json"}])";
  // A cell template: 4 objects.
  json cell = {{"name", "Cell"}, {"rect", {{"size", {200, 200}}}},
               {"components", {{{"type", "BImage"}, {"color", "#ffffffff"}}, {{"type", "BCell"}, {"icon", "Cell/Icon"}, {"caption", "Cell/Caption"}}}},
               {"children", {{{"name", "Icon"}, {"components", {{{"type", "BImage"}, {"sprite", "pictures/x.png"}}}}},
                             {{"name", "Caption"}, {"components", {{{"type", "BText"}, {"text", "字"}, {"size", 28}}}}},
                             {{"name", "Frame"}, {"components", {{{"type", "BImage"}, {"fill", 0.5}}}}}}}};
  std::ofstream(dir / "prefabs/Cell.json") << cell.dump(2);
  json panels = json::array();
  int objects = 1;
  for (int p = 0; p < 40; ++p) {
    json children = json::array();
    objects += 1;
    for (int i = 0; i < 25; ++i) {  // 10 template instances (4 objects each), 15 plain objects
      if (i < 10) {
        // Each instance overrides only its name, position and index; the rest comes from the
        // template. All ten siblings are called Cell, which is why the panel's refs need a
        // bracketed index.
        children.push_back({{"template", "prefabs/Cell.json"}, {"name", "Cell"}, {"rect", {{"pos", {i * 210, 0}}}},
                            {"components", {{{"type", "BCell"}, {"index", i}}}}});
        objects += 4;
      } else {
        children.push_back({{"name", "Item" + std::to_string(i)},
                            {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"pos", {i, -i}}, {"size", {100, 40}}}},
                            {"components", {{{"type", "BImage"}, {"color", {1, 0.5, 0.5, 1}}, {"raycastTarget", false}},
                                            {{"type", "BText"}, {"text", "第" + std::to_string(i) + "項"}, {"color", "#000000"}}}}});
        objects += 1;
      }
    }
    // Only Panel0 is active, yet the other 39 are written out in full with refs of their own.
    panels.push_back({{"name", "Panel" + std::to_string(p)}, {"active", p == 0},
                      {"components", {{{"type", "BCell"}, {"icon", "Canvas/Panel" + std::to_string(p) + "/Cell[3]/Icon"},
                                       {"caption", "Canvas/Panel" + std::to_string(p) + "/Cell[9]/Caption"}}}},
                      {"children", children}});
  }
  json scene = json::array({{{"name", "Canvas"}, {"rect", {{"size", {1920, 1080}}}}, {"children", panels}}});
  // The total is 1 canvas + 40 panels x (1 + 10 x 4 + 15) = 2241. The leading // line makes this
  // more than strict JSON, so the reader has to accept comments.
  std::ofstream(dir / "scenes/Big.json") << "// " << objects << " objects\n" << scene.dump(2);
  return dir.string();
}

void BM_LoadBigScene(benchmark::State& state) {
  // Static, because the library may call this function several times while it settles on an
  // iteration count.
  static const std::string dir = MakeContent();
  ds::Debug::SetStderr(false);
  // Installed once, outside the timed loop, unlike in the cold benchmark below.
  ds::Content::Install(dir);
  for (auto _ : state) {
    // Declared inside the loop, so destroying the whole tree is timed along with building it.
    std::vector<std::unique_ptr<ds::Object>> roots;
    std::string error;
    if (!ds::Content::BuildScene("Big", roots, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(roots.data());
  }
  state.counters["logged"] = static_cast<double>(ds::Debug::Lines().size());
}
BENCHMARK(BM_LoadBigScene)->Unit(benchmark::kMillisecond);

// The same content packed into one archive beside its folder.
std::string Packed(const std::string& dir) {
  ds::PackedFolder packed;
  std::string error;
  // There is no benchmark state here to report an error through, so a failed pack ends the
  // process.
  if (!ds::PackFolder(dir, "", packed, error)) std::abort();
  const std::string file = dir + ".pack";
  // Binary mode keeps the archive's bytes unchanged on every platform.
  std::ofstream(file, std::ios::binary) << packed.archive;
  return file;
}

// First load: the template is read too; from the folder (archive:0) or
// from its packed archive (archive:1).
void BM_LoadBigSceneCold(benchmark::State& state) {
  static const std::string dir = MakeContent();
  // Must follow `dir`, since it packs the files MakeContent has just written. Both statics are set
  // up before timing, whichever source is measured.
  static const std::string pack = Packed(dir);
  const std::string& from = state.range(0) ? pack : dir;
  for (auto _ : state) {
    // Installing anew in each iteration is part of the measured time.
    ds::Content::Install(from);
    std::vector<std::unique_ptr<ds::Object>> roots;
    std::string error;
    ds::Content::BuildScene("Big", roots, error);
    benchmark::DoNotOptimize(roots.data());
  }
}
BENCHMARK(BM_LoadBigSceneCold)->ArgName("archive")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
