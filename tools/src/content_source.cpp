/*
 * Turns the JSON sources into checked recipes, and stops at the first error with the file and the
 * place in it. The two loaders parse a file and hand its parts to readers that go from routine to
 * step to picture to single value. On the way down each reader extends the `where` text, as in
 * routines[0].steps[1].text, and Fail puts it before the message. The loaders then add the file's
 * path. The functions share no state, and nothing is drawn or written here.
 */
#include "content_source.h"

#include "drawings.h"

#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "utf8.h"

namespace tools {

namespace {

using nlohmann::json;

constexpr int kMinSteps = 2;  // the sorting game needs two cards to order
constexpr int kMaxSteps = 8;  // more no longer fit in one row of cards
constexpr size_t kMaxStepChars = 8;

// Being noreturn, it lets a reader end in a Fail without returning a value. The type matters too:
// the loaders catch std::runtime_error to add the path.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}

// Every key must be known: a misspelt key would otherwise be dropped silently.
// Keys starting with "_" are comments.
void CheckKeys(const json& object, const std::string& where, std::initializer_list<const char*> allowed) {
  // Callers check the keys before they look up any, so that a value of the wrong kind is reported
  // as such and not as a missing key.
  if (!object.is_object()) Fail(where, "expected an object");
  for (const auto& item : object.items()) {
    if (!item.key().empty() && item.key()[0] == '_') continue;
    bool known = false;
    for (const char* key : allowed) known = known || item.key() == key;
    if (!known) Fail(where, "unknown key '" + item.key() + "'");
  }
}

// The reference points into the parsed tree, so the tree must outlive it. A key set to null counts
// as present and is left for the reader of the value to refuse.
const json& Require(const json& object, const char* key, const std::string& where) {
  const auto found = object.find(key);
  if (found == object.end()) Fail(where, std::string("missing '") + key + "'");
  return *found;
}

// The type is tested before get(), here and in the readers below. The library's own type error is
// not a std::runtime_error, so it would slip past the loaders' catch and lose its place.
std::string String(const json& value, const std::string& where) {
  if (!value.is_string()) Fail(where, "expected a string");
  return value.get<std::string>();
}

std::string NonEmptyString(const json& value, const std::string& where) {
  std::string text = String(value, where);
  if (text.empty()) Fail(where, "must not be empty");
  return text;
}

// Whole numbers are accepted as well, so 1 and 1.0 both pass.
float Number(const json& value, const std::string& where) {
  if (!value.is_number()) Fail(where, "expected a number");
  return value.get<float>();
}

// Both ends are allowed.
float Fraction(const json& value, const std::string& where) {
  const float v = Number(value, where);
  if (v < 0.0f || v > 1.0f) Fail(where, "must be between 0 and 1");
  return v;
}

// The JSON number 2.0 is refused, because it is stored as a floating point value.
int Integer(const json& value, const std::string& where) {
  if (!value.is_number_integer()) Fail(where, "expected an integer");
  return value.get<int>();
}

bool Bool(const json& value, const std::string& where) {
  if (!value.is_boolean()) Fail(where, "expected true or false");
  return value.get<bool>();
}

Color ColorOf(const json& value, const std::string& where) {
  try {
    return ParseColor(String(value, where));
  } catch (const std::runtime_error& e) {
    // ParseColor knows only the text, so its message is thrown again with the place in front.
    Fail(where, e.what());
  }
}

void Size(const json& value, const std::string& where, int& width, int& height) {
  if (!value.is_array() || value.size() != 2) Fail(where, "expected [width, height]");
  width = Integer(value[0], where + "[0]");
  height = Integer(value[1], where + "[1]");
  // Both limits are themselves allowed. The outputs are already set at this point, but the
  // exception keeps callers from using them.
  if (width < 16 || height < 16 || width > 4096 || height > 4096) Fail(where, "size out of range 16..4096");
}

// "1F9CD 200D 2640 FE0F": code points in hex, separated by spaces.
std::u32string CodePoints(const std::string& text, const std::string& where) {
  // Each word becomes one char32_t, so the example above gives a sequence of four.
  std::u32string out;
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    size_t used = 0;
    unsigned long value = 0;
    try {
      // stoul stops at the first character that is no hex digit: for "1F9G" it uses 3 of 4
      // characters, and the length check below refuses the word. If it throws, used = 0 leads to
      // the same refusal.
      value = std::stoul(word, &used, 16);
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != word.size() || value == 0 || value > 0x10FFFF) Fail(where, "bad code point '" + word + "'");
    out += static_cast<char32_t>(value);
  }
  // Text that is empty or only blanks never enters the loop and ends here.
  if (out.empty()) Fail(where, "no code point");
  return out;
}

// Generated names end up in scene files: keep them plain.
void CheckFileName(const std::string& name, const std::string& where, const std::string& extension) {
  // The name must be longer than the extension, so ".png" alone does not pass.
  bool plain = name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(),
                                                             extension) == 0;
  // Dots are allowed because of the extension, which is why ".." needs its own test below.
  for (const char c : name) {
    plain = plain && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '/' || c == '.');
  }
  // The order of the tests matters: an empty name is already not plain, so front() is never called
  // on it. Refusing ".." and a leading '/' keeps the name below the folder it is joined to.
  if (!plain || name.find("..") != std::string::npos || name.front() == '/') {
    Fail(where, "file name '" + name + "' must be lower-case letters, digits, '_' and '/', ending in " + extension);
  }
}

// Takes two forms: a bare string with the code points, or an object that can also place and alter
// the emoji. Fields that are not given keep the defaults of EmojiPlacement.
EmojiPlacement Emoji(const json& value, const std::string& where) {
  EmojiPlacement e;
  if (value.is_string()) {
    e.codePoints = CodePoints(value.get<std::string>(), where);
    return e;
  }
  CheckKeys(value, where, {"cp", "draw", "x", "y", "size", "mirror", "grey", "alpha"});
  // The two are equal when both keys are there and also when neither is, so one test refuses both
  // mistakes.
  if (value.contains("cp") == value.contains("draw")) Fail(where, "needs either 'cp' or 'draw'");
  if (value.contains("cp")) {
    e.codePoints = CodePoints(String(value["cp"], where + ".cp"), where + ".cp");
  } else {
    e.drawing = String(value["draw"], where + ".draw");
    // Checked while the place in the source is still known, so the message can point to the entry.
    if (!HasDrawing(e.drawing)) Fail(where + ".draw", "no drawing named '" + e.drawing + "'");
  }
  const bool hasX = value.contains("x");
  const bool hasY = value.contains("y");
  const bool hasSize = value.contains("size");
  // Allowed are none of the three, size alone, or all three. x without y, or a position without a
  // size, is refused.
  if ((hasX || hasY) && !(hasX && hasY && hasSize)) Fail(where, "a placed emoji needs x, y and size");
  // After the check above, hasX also means that y and size are given.
  e.placed = hasX;
  if (hasX) e.x = Fraction(value["x"], where + ".x");
  if (hasY) e.y = Fraction(value["y"], where + ".y");
  if (hasSize) {
    e.size = Number(value["size"], where + ".size");
    // Sizes above 1 are allowed, up to and including 2; zero is not.
    if (e.size <= 0.0f || e.size > 2.0f) Fail(where + ".size", "must be in (0, 2]");
  }
  if (hasSize && !hasX) e.placed = true;  // size alone: centred
  if (value.contains("mirror")) e.mirror = Bool(value["mirror"], where + ".mirror");
  if (value.contains("grey")) e.grey = Bool(value["grey"], where + ".grey");
  if (value.contains("alpha")) e.alpha = Fraction(value["alpha"], where + ".alpha");
  return e;
}

// Only "text" is required; what is left out keeps the default set in TextPlacement.
TextPlacement Text(const json& value, const std::string& where) {
  CheckKeys(value, where, {"text", "x", "y", "size", "bold", "color"});
  TextPlacement t;
  t.text = NonEmptyString(Require(value, "text", where), where + ".text");
  if (value.contains("x")) t.x = Fraction(value["x"], where + ".x");
  if (value.contains("y")) t.y = Fraction(value["y"], where + ".y");
  if (value.contains("size")) t.size = Fraction(value["size"], where + ".size");
  if (value.contains("bold")) t.bold = Bool(value["bold"], where + ".bold");
  if (value.contains("color")) t.color = ColorOf(value["color"], where + ".color");
  return t;
}

// Fields a picture recipe may set, shared by the step, menu and extra pictures.
void PictureFields(const json& value, const std::string& where, PictureRecipe& p) {
  // Does not look for unknown keys. The caller runs CheckKeys first, and its list decides what may
  // be set: a card is refused for "texts" even though this function could read them.
  if (value.contains("background")) p.background = ColorOf(value["background"], where + ".background");
  if (value.contains("gradient")) p.gradient = ColorOf(value["gradient"], where + ".gradient");
  if (value.contains("border")) p.border = ColorOf(value["border"], where + ".border");
  if (value.contains("dashed")) p.dashed = Bool(value["dashed"], where + ".dashed");
  if (value.contains("radius")) p.radius = Fraction(value["radius"], where + ".radius");
  if (value.contains("border_width")) p.borderWidth = Fraction(value["border_width"], where + ".border_width");
  if (value.contains("layout")) {
    p.layout = String(value["layout"], where + ".layout");
    if (p.layout != "auto" && p.layout != "row") Fail(where + ".layout", "must be \"auto\" or \"row\"");
  }
  if (value.contains("emoji")) {
    const json& list = value["emoji"];
    if (!list.is_array()) Fail(where + ".emoji", "expected an array");
    // The entries keep their order from the source, and the index goes into the place, as in
    // picture.emoji[1].
    for (size_t i = 0; i < list.size(); ++i) p.emoji.push_back(Emoji(list[i], where + ".emoji[" + std::to_string(i) + "]"));
  }
  if (value.contains("caption")) p.caption = NonEmptyString(value["caption"], where + ".caption");
  if (value.contains("texts")) {
    const json& list = value["texts"];
    if (!list.is_array()) Fail(where + ".texts", "expected an array");
    for (size_t i = 0; i < list.size(); ++i) p.texts.push_back(Text(list[i], where + ".texts[" + std::to_string(i) + "]"));
  }
}

// Step and menu pictures: a background and one to three emoji to compose.
PictureRecipe CardPicture(const json& value, const std::string& where, std::string file, int width, int height,
                          Color theme) {
  // A card sets few fields itself; file name, size and theme come from the routine. Other picture
  // keys, such as "size" or "border", are refused here.
  CheckKeys(value, where, {"emoji", "background", "gradient", "layout", "caption"});
  PictureRecipe p;
  p.file = std::move(file);
  p.width = width;
  p.height = height;
  // Since "border" is not an allowed key for a card, PictureFields cannot replace the theme
  // colour.
  p.border = theme;
  PictureFields(value, where, p);
  // The recipe holds the background as an optional value because other pictures may go without it;
  // a card may not.
  if (!p.background) Fail(where, "missing 'background'");
  if (p.emoji.empty() || p.emoji.size() > 3) Fail(where + ".emoji", "needs one to three emoji");
  return p;
}

// `root` is passed along for the picture sizes, which are set once for the whole source and not in
// each routine.
Routine RoutineOf(const json& value, const std::string& where, int expectedId, const json& root) {
  CheckKeys(value, where, {"id", "title", "rule", "Resultmsg", "theme", "menu", "steps"});
  Routine r;
  r.id = Integer(Require(value, "id", where), where + ".id");
  // Ids count from 1 in source order: the entry at index 1 must have id 2. As the id goes into the
  // file names, this also keeps the names of two routines apart.
  if (r.id != expectedId) Fail(where + ".id", "expected " + std::to_string(expectedId) + " (routines are in menu order)");
  r.title = NonEmptyString(Require(value, "title", where), where + ".title");
  r.rule = NonEmptyString(Require(value, "rule", where), where + ".rule");
  r.resultMsg = NonEmptyString(Require(value, "Resultmsg", where), where + ".Resultmsg");
  r.theme = ColorOf(Require(value, "theme", where), where + ".theme");
  int w = 0, h = 0;
  Size(Require(root, "menu_picture_size", "source"), "menu_picture_size", w, h);
  const std::string id = std::to_string(r.id);
  r.menu = CardPicture(Require(value, "menu", where), where + ".menu", "menu/r" + id + ".png", w, h, r.theme);
  // w and h are used twice. The menu picture must be built before this line puts the step size
  // over them, and the steps after it.
  Size(Require(root, "step_picture_size", "source"), "step_picture_size", w, h);
  const json& steps = Require(value, "steps", where);
  if (!steps.is_array() || steps.size() < kMinSteps || steps.size() > kMaxSteps) {
    Fail(where + ".steps", "needs " + std::to_string(kMinSteps) + " to " + std::to_string(kMaxSteps) + " steps");
  }
  for (size_t k = 0; k < steps.size(); ++k) {
    const std::string at = where + ".steps[" + std::to_string(k) + "]";
    const json& s = steps[k];
    CheckKeys(s, at, {"text", "speech", "picture"});
    Step step;
    step.text = NonEmptyString(Require(s, "text", at), at + ".text");
    // The game joins the step texts with "," and splits them again.
    if (step.text.find(',') != std::string::npos) Fail(at + ".text", "contains ','");
    // Counts decoded characters, not bytes: 洗手 is 2 characters but 6 bytes in UTF-8.
    if (DecodeUtf8(step.text).size() > kMaxStepChars) {
      Fail(at + ".text", "longer than " + std::to_string(kMaxStepChars) + " characters (it must fit on a card)");
    }
    // Without its own "speech", the step is read out as it is written on the card.
    step.speech = s.contains("speech") ? NonEmptyString(s["speech"], at + ".speech") : step.text;
    // k counts from 0 and the file names from 1: the fourth step of routine 6 is steps/r6_s4.png.
    step.picture = CardPicture(Require(s, "picture", at), at + ".picture",
                               "steps/r" + id + "_s" + std::to_string(k + 1) + ".png", w, h, r.theme);
    r.steps.push_back(std::move(step));
  }
  return r;
}

SoundRecipe SoundOf(const json& value, const std::string& where) {
  CheckKeys(value, where, {"name", "parts", "effects"});
  SoundRecipe s;
  s.name = NonEmptyString(Require(value, "name", where), where + ".name");
  // ".wav" is added so that the rule for file names can test a bare name. That rule permits '/',
  // so the next line refuses it separately.
  CheckFileName(s.name + ".wav", where + ".name", ".wav");
  if (s.name.find('/') != std::string::npos) Fail(where + ".name", "must not contain '/'");
  const json& parts = Require(value, "parts", where);
  if (!parts.is_array() || parts.empty()) Fail(where + ".parts", "needs at least one part");
  // Reads one list of arguments and refuses empty strings in it. It lets an empty list through,
  // which is fine for effects; parts are checked for that below.
  auto words = [](const json& list, const std::string& at) {
    if (!list.is_array()) Fail(at, "expected an array of sox arguments");
    std::vector<std::string> out;
    for (size_t i = 0; i < list.size(); ++i) out.push_back(NonEmptyString(list[i], at + "[" + std::to_string(i) + "]"));
    return out;
  };
  // Each part is a list of its own: [["a", "b"], ["c"]] gives two parts, with two words and one.
  for (size_t i = 0; i < parts.size(); ++i) {
    s.parts.push_back(words(parts[i], where + ".parts[" + std::to_string(i) + "]"));
    if (s.parts.back().empty()) Fail(where + ".parts[" + std::to_string(i) + "]", "is empty");
  }
  if (value.contains("effects")) s.effects = words(value["effects"], where + ".effects");
  return s;
}

// A picture given whole in the source; its file is `prefix` + "file".
PictureRecipe ExtraPicture(const json& value, const std::string& at, const std::string& prefix) {
  // Unlike a card, this picture needs no background and no emoji; only file and size are required.
  CheckKeys(value, at, {"file", "size", "background", "gradient", "border", "dashed", "radius", "border_width",
                        "layout", "emoji", "caption", "texts"});
  PictureRecipe p;
  p.file = NonEmptyString(Require(value, "file", at), at + ".file");
  // Checked before the prefix is added, so a message shows the name as the source has it.
  CheckFileName(p.file, at + ".file", ".png");
  p.file = prefix + p.file;
  Size(Require(value, "size", at), at + ".size", p.width, p.height);
  PictureFields(value, at, p);
  return p;
}

// Its errors already carry the path. The loaders therefore call it outside their try block, or the
// path would appear twice.
json ParseFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Without this test, a file that cannot be opened would be reported as a syntax error.
  if (!in) throw std::runtime_error(path + ": cannot open");
  try {
    // The last two arguments make errors throw and let the source hold comments.
    return json::parse(in, nullptr, true, true);
  } catch (const json::exception& e) {  // syntax, and numbers out of range
    throw std::runtime_error(path + ": " + e.what());
  }
}

}  // namespace

GameSource LoadGameSource(const std::string& path) {
  const json root = ParseFile(path);
  GameSource game;
  // Without a '/' the search gives npos, and npos + 1 wraps to 0, so the whole path is taken.
  std::string stem = path.substr(path.find_last_of('/') + 1);
  // "toy.json" has 8 characters and keeps the first 3, "toy". A name without that ending stays
  // whole.
  stem = stem.substr(0, stem.size() - (stem.size() > 5 && stem.ends_with(".json") ? 5 : 0));
  game.name = stem;
  try {
    // The stem becomes a folder name, so it obeys the file name rule; ".png" is added only because
    // the rule expects an extension.
    CheckFileName(stem + ".png", "file name", ".png");
    if (stem.find('/') != std::string::npos) Fail("file name", "must not contain '/'");
    CheckKeys(root, "source", {"pictures", "narration", "sounds"});
    const std::string prefix = "games/" + stem + "/";
    // Shared by pictures, narration and sounds, so a clash between two sections is found too:
    // narration "a.wav" and a sound named "a" would be the same file.
    std::set<std::string> files;
    if (root.contains("pictures")) {
      const json& pictures = root["pictures"];
      if (!pictures.is_array()) Fail("pictures", "expected an array");
      for (size_t i = 0; i < pictures.size(); ++i) {
        const std::string at = "pictures[" + std::to_string(i) + "]";
        game.pictures.push_back(ExtraPicture(pictures[i], at, prefix));
        if (!files.insert(game.pictures.back().file).second) Fail(at + ".file", "is made twice");
      }
    }
    if (root.contains("narration")) {
      const json& lines = root["narration"];
      if (!lines.is_array()) Fail("narration", "expected an array");
      for (size_t i = 0; i < lines.size(); ++i) {
        const std::string at = "narration[" + std::to_string(i) + "]";
        CheckKeys(lines[i], at, {"file", "text"});
        Narration n;
        n.file = NonEmptyString(Require(lines[i], "file", at), at + ".file");
        CheckFileName(n.file, at + ".file", ".wav");
        n.file = prefix + n.file;
        n.text = NonEmptyString(Require(lines[i], "text", at), at + ".text");
        if (!files.insert(n.file).second) Fail(at + ".file", "is made twice");
        game.narration.push_back(std::move(n));
      }
    }
    if (root.contains("sounds")) {
      const json& sounds = root["sounds"];
      if (!sounds.is_array()) Fail("sounds", "expected an array");
      for (size_t i = 0; i < sounds.size(); ++i) {
        const std::string at = "sounds[" + std::to_string(i) + "]";
        game.sounds.push_back(SoundOf(sounds[i], at));
        // Prefix and ending are added for this comparison only; the recipe keeps the bare name.
        if (!files.insert(prefix + game.sounds.back().name + ".wav").second) Fail(at + ".name", "is made twice");
      }
    }
  } catch (const std::runtime_error& e) {
    // Puts the path before the place, giving messages such as "toy.json: narration[1].file: is
    // made twice".
    throw std::runtime_error(path + ": " + e.what());
  }
  return game;
}

// In a game file each section may be left out; here a missing one is an error. The picture sizes
// are looked up while the routines are read.
ContentSource LoadContentSource(const std::string& path) {
  const json root = ParseFile(path);
  try {
    CheckKeys(root, "source", {"narration", "fonts", "step_picture_size", "menu_picture_size", "routines",
                               "pictures", "sounds"});
    ContentSource source;
    const json& fonts = Require(root, "fonts", "source");
    CheckKeys(fonts, "fonts", {"emoji", "text", "text_bold", "text_face"});
    source.fonts.emoji = NonEmptyString(Require(fonts, "emoji", "fonts"), "fonts.emoji");
    source.fonts.text = NonEmptyString(Require(fonts, "text", "fonts"), "fonts.text");
    source.fonts.textBold = NonEmptyString(Require(fonts, "text_bold", "fonts"), "fonts.text_bold");
    source.fonts.textFace = Integer(Require(fonts, "text_face", "fonts"), "fonts.text_face");

    const json& voice = Require(root, "narration", "source");
    CheckKeys(voice, "narration", {"voice", "speed", "pitch"});
    source.narration.voice = NonEmptyString(Require(voice, "voice", "narration"), "narration.voice");
    source.narration.speed = Integer(Require(voice, "speed", "narration"), "narration.speed");
    source.narration.pitch = Integer(Require(voice, "pitch", "narration"), "narration.pitch");

    const json& routines = Require(root, "routines", "source");
    if (!routines.is_array() || routines.empty()) Fail("routines", "needs at least one routine");
    for (size_t i = 0; i < routines.size(); ++i) {
      // Passes index + 1 as the expected id, so gaps and swapped routines are refused.
      source.routines.push_back(RoutineOf(routines[i], "routines[" + std::to_string(i) + "]", static_cast<int>(i) + 1, root));
    }

    // The card files are entered without a check, as ids and step numbers already keep them apart.
    std::set<std::string> files;
    for (const Routine& r : source.routines) {
      files.insert(r.menu.file);
      for (const Step& s : r.steps) files.insert(s.picture.file);
    }
    const json& pictures = Require(root, "pictures", "source");
    if (!pictures.is_array()) Fail("pictures", "expected an array");
    for (size_t i = 0; i < pictures.size(); ++i) {
      const std::string at = "pictures[" + std::to_string(i) + "]";
      PictureRecipe p = ExtraPicture(pictures[i], at, "");
      // Card files begin with menu/ or steps/, so demanding ui/ keeps an extra picture from taking
      // the name of one.
      if (p.file.rfind("ui/", 0) != 0) Fail(at + ".file", "extra pictures go under ui/");
      if (!files.insert(p.file).second) Fail(at + ".file", "'" + p.file + "' is made twice");
      source.pictures.push_back(std::move(p));
    }

    const json& sounds = Require(root, "sounds", "source");
    if (!sounds.is_array()) Fail("sounds", "expected an array");
    // Sounds get a set of their own, since bare names are compared here and not paths.
    std::set<std::string> names;
    for (size_t i = 0; i < sounds.size(); ++i) {
      source.sounds.push_back(SoundOf(sounds[i], "sounds[" + std::to_string(i) + "]"));
      if (!names.insert(source.sounds.back().name).second) {
        Fail("sounds[" + std::to_string(i) + "].name", "'" + source.sounds.back().name + "' is made twice");
      }
    }
    return source;
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

}  // namespace tools
