/*
 * Turns a JSON file into an AnimatorController and answers lookups on it. LoadFile reads the text,
 * Parse makes JSON of it, and FromJson has a Reader fill a new controller. The Reader checks and
 * builds in one pass, clips before layers because states refer to clips, and turns names into
 * indexes as it goes. The first mistake throws a Fault that FromJson catches, so the caller gets
 * null and a message, not a half-filled controller.
 */
#include "platform/anim/animator_controller.h"

#include <initializer_list>
#include <map>

#include "platform/core/content_reader.h"
#include "platform/core/registry.h"

namespace ds {
namespace {

using nlohmann::json;

// Carries the message out of the nested Reader calls to the catch in FromJson.
struct Fault {
  std::string message;
};

// Walks the file keeping the place ("layers[0].states[2].clip") for errors.
class Reader {
 public:
  explicit Reader(AnimatorController& c) : c_(c) {}

  void Root(const json& j) {
    Keys(j, "", {"clips", "layers"});
    if (j.contains("clips")) Clips(j["clips"]);
    if (!j.contains("layers")) Fail("layers", "a controller needs at least one layer");
    const json& layers = j["layers"];
    if (!layers.is_array() || layers.empty()) Fail("layers", "expected a list of at least one layer");
    for (size_t i = 0; i < layers.size(); ++i) Layer(layers[i], "layers[" + std::to_string(i) + "]");
  }

 private:
  // Never returns, so the code after a check may rely on it having passed. The root has an empty
  // place and gets the message without a prefix.
  [[noreturn]] static void Fail(const std::string& place, const std::string& what) {
    throw Fault{place.empty() ? what : place + ": " + what};
  }

  // Refusing unknown keys turns a misspelt optional key, such as "exittime", into an error instead
  // of a silently kept default. Call it before looking up keys, since it also establishes that j
  // is an object.
  static void Keys(const json& j, const std::string& place, std::initializer_list<const char*> allowed) {
    if (!j.is_object()) Fail(place, "expected an object, got " + std::string(j.type_name()));
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (const char* a : allowed) known = known || it.key() == a;
      if (!known) Fail(place, "unknown key '" + it.key() + "'");
    }
  }

  static std::string Text(const json& j, const std::string& place) {
    if (!j.is_string() || j.get<std::string>().empty()) Fail(place, "expected a non-empty text");
    return j.get<std::string>();
  }

  static float Number(const json& j, const std::string& place) {
    if (!j.is_number()) Fail(place, "expected a number, got " + std::string(j.type_name()));
    return j.get<float>();
  }

  static bool Flag(const json& j, const std::string& place) {
    if (!j.is_boolean()) Fail(place, "expected true or false, got " + std::string(j.type_name()));
    return j.get<bool>();
  }

  void Clips(const json& clips) {
    if (!clips.is_object()) Fail("clips", "expected an object of clips by name");
    for (auto it = clips.begin(); it != clips.end(); ++it) {
      const std::string place = "clips." + it.key();
      const json& cj = it.value();
      Keys(cj, place, {"length", "curves"});
      AnimationClip clip;
      clip.name = it.key();
      if (!cj.contains("length")) Fail(place, "a clip needs a length in seconds");
      clip.length = Number(cj["length"], place + ".length");
      // Written as a negation so that NaN is refused as well, which a test for `<= 0` would let
      // through.
      if (!(clip.length > 0)) Fail(place + ".length", "must be more than 0");
      if (cj.contains("curves")) {
        const json& curves = cj["curves"];
        if (!curves.is_array()) Fail(place + ".curves", "expected a list");
        for (size_t i = 0; i < curves.size(); ++i)
          clip.curves.push_back(Curve(curves[i], place + ".curves[" + std::to_string(i) + "]"));
      }
      // The size before the push is the index the clip is about to get, so this line must stay
      // ahead of push_back.
      clipIndex_[clip.name] = static_cast<int>(c_.clips.size());
      c_.clips.push_back(std::move(clip));
    }
  }

  // Curves with the same path and property share one entry, across all clips of the controller.
  // Two clips that both move the same child therefore carry the same binding index. Properties are
  // compared by address, not by name.
  int Binding(const std::string& path, const AnimProperty* p) {
    for (size_t i = 0; i < c_.bindings.size(); ++i)
      if (c_.bindings[i].path == path && c_.bindings[i].property == p) return static_cast<int>(i);
    c_.bindings.push_back({path, p});
    return static_cast<int>(c_.bindings.size()) - 1;
  }

  AnimCurve Curve(const json& j, const std::string& place) {
    Keys(j, place, {"path", "property", "keys", "interpolation"});
    std::string path;
    if (j.contains("path")) {
      if (!j["path"].is_string()) Fail(place + ".path", "expected a text (child names joined by \"/\")");
      path = j["path"].get<std::string>();
    }
    if (!j.contains("property")) Fail(place, "a curve needs a property");
    const std::string name = Text(j["property"], place + ".property");
    const AnimProperty* p = AnimBindings::Find(name);
    if (!p) Fail(place + ".property", "no animatable property '" + name + "'");
    AnimCurve curve;
    curve.binding = Binding(path, p);
    if (j.contains("interpolation")) {
      const std::string mode = Text(j["interpolation"], place + ".interpolation");
      if (mode == "step") curve.step = true;
      else if (mode != "linear") Fail(place + ".interpolation", "expected \"linear\" or \"step\"");
    }
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
      Fail(place + ".keys", "expected a list of [time, value] keys");
    const json& keys = j["keys"];
    for (size_t i = 0; i < keys.size(); ++i) {
      const std::string kp = place + ".keys[" + std::to_string(i) + "]";
      if (!keys[i].is_array() || keys[i].size() != 2) Fail(kp, "expected [time, value]");
      const float t = Number(keys[i][0], kp);
      if (t < 0) Fail(kp, "a key time cannot be negative");
      // Equal times pass and only a step back is refused: 0, 1, 1, 2 is accepted, while 0, 2, 1
      // fails at keys[2].
      if (!curve.times.empty() && t < curve.times.back()) Fail(kp, "key times must not decrease");
      AnimValue v;
      const int n = Value(*p, keys[i][1], kp, v);
      // The first key fixes the count for the whole curve. For a property of size 3, a first key
      // of [1, 2] gives 2 components, and a later [1, 2, 3] is refused.
      if (i == 0) curve.components = n;
      else if (n != curve.components) Fail(kp, "every key of a curve needs the same number of values");
      curve.times.push_back(t);
      curve.values.push_back(std::move(v));
    }
    return curve;
  }

  // Reads one key value; returns how many numbers it sets.
  static int Value(const AnimProperty& p, const json& j, const std::string& place, AnimValue& v) {
    switch (p.kind) {
      case AnimKind::Flag:
        v.flag = Flag(j, place);
        return 0;
      case AnimKind::Asset: {
        // Null is a valid key that leaves the asset empty; a path that fails to load is an error.
        if (j.is_null()) return 0;  // no picture
        const std::string path = Text(j, place);
        std::string err;
        v.asset = p.load ? p.load(path, err) : nullptr;
        if (!v.asset) Fail(place, err.empty() ? "cannot load '" + path + "'" : err);
        return 0;
      }
      case AnimKind::Colour: {
        Color c;
        if (!codec::ReadColor(j, c)) Fail(place, "expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] from 0 to 1");
        v.n[0] = c.r;
        v.n[1] = c.g;
        v.n[2] = c.b;
        v.n[3] = c.a;
        return 4;
      }
      case AnimKind::Numbers:
        break;
    }
    if (j.is_number() && p.size == 1) {
      v.n[0] = j.get<float>();
      return 1;
    }
    const std::string shape = p.size == 1 ? "a number" : "a list of 1 to " + std::to_string(p.size) + " numbers";
    // A list may be shorter than p.size, in which case only the leading slots are set. A property
    // of size 1 accepts [5] as well as 5. The bound also keeps the loop below inside v.n, given a
    // size of at most 4.
    if (!j.is_array() || j.empty() || static_cast<int>(j.size()) > p.size) Fail(place, "expected " + shape);
    for (size_t c = 0; c < j.size(); ++c) v.n[c] = Number(j[c], place);
    return static_cast<int>(j.size());
  }

  // There is no separate list of triggers in the file: the first transition to name one adds it,
  // and later uses in any layer get the same index.
  int TriggerIndex(const std::string& name) {
    for (size_t i = 0; i < c_.triggers.size(); ++i)
      if (c_.triggers[i] == name) return static_cast<int>(i);
    c_.triggers.push_back(name);
    return static_cast<int>(c_.triggers.size()) - 1;
  }

  void Layer(const json& j, const std::string& place) {
    Keys(j, place, {"name", "weight", "default", "states", "transitions"});
    AnimLayer layer;
    // The layer is not stored yet, so the count is its own index: an unnamed first layer becomes
    // "Layer 0".
    layer.name = j.contains("name") ? Text(j["name"], place + ".name") : "Layer " + std::to_string(c_.layers.size());
    if (j.contains("weight")) {
      layer.weight = Number(j["weight"], place + ".weight");
      if (layer.weight < 0 || layer.weight > 1) Fail(place + ".weight", "must be from 0 to 1");
    }
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
      Fail(place + ".states", "a layer needs a list of at least one state");
    const json& states = j["states"];
    for (size_t i = 0; i < states.size(); ++i) {
      const std::string sp = place + ".states[" + std::to_string(i) + "]";
      const json& sj = states[i];
      Keys(sj, sp, {"name", "clip", "speed", "loop"});
      AnimState s;
      if (!sj.contains("name")) Fail(sp, "a state needs a name");
      s.name = Text(sj["name"], sp + ".name");
      // State names must be unique within a layer because "default", "from" and "to" refer to them
      // by name, and FindState would only ever find the first. Other layers may reuse the name.
      if (layer.FindState(s.name) >= 0) Fail(sp + ".name", "a second state '" + s.name + "' in this layer");
      // A state with a missing or null clip is allowed; its clip index keeps the default value.
      if (sj.contains("clip") && !sj["clip"].is_null()) {
        const std::string clip = Text(sj["clip"], sp + ".clip");
        auto it = clipIndex_.find(clip);
        if (it == clipIndex_.end()) Fail(sp + ".clip", "no clip '" + clip + "'");
        s.clip = it->second;
      }
      if (sj.contains("speed")) {
        s.speed = Number(sj["speed"], sp + ".speed");
        if (s.speed < 0) Fail(sp + ".speed", "cannot be negative");
      }
      if (sj.contains("loop")) s.loop = Flag(sj["loop"], sp + ".loop");
      layer.states.push_back(std::move(s));
    }
    // The default and the transitions are read once all states are in, so they can name any state
    // whatever the order of keys or states in the file.
    if (j.contains("default")) {
      const std::string d = Text(j["default"], place + ".default");
      layer.defaultState = layer.FindState(d);
      if (layer.defaultState < 0) Fail(place + ".default", "no state '" + d + "' in this layer");
    }
    if (j.contains("transitions")) {
      const json& ts = j["transitions"];
      if (!ts.is_array()) Fail(place + ".transitions", "expected a list");
      for (size_t i = 0; i < ts.size(); ++i)
        layer.transitions.push_back(Transition(layer, ts[i], place + ".transitions[" + std::to_string(i) + "]"));
    }
    c_.layers.push_back(std::move(layer));
  }

  AnimTransition Transition(const AnimLayer& layer, const json& j, const std::string& place) {
    Keys(j, place, {"from", "to", "trigger", "exitTime"});
    AnimTransition t;
    if (!j.contains("from") || !j.contains("to")) Fail(place, "a transition needs \"from\" (a state or \"any\") and \"to\"");
    const std::string from = Text(j["from"], place + ".from");
    // "any" is tested before the state names, so a state that is itself called "any" cannot be
    // chosen as a source.
    if (from != "any") {
      t.from = layer.FindState(from);
      if (t.from < 0) Fail(place + ".from", "no state '" + from + "' in this layer");
    }
    const std::string to = Text(j["to"], place + ".to");
    t.to = layer.FindState(to);
    if (t.to < 0) Fail(place + ".to", "no state '" + to + "' in this layer");
    if (j.contains("trigger")) t.trigger = TriggerIndex(Text(j["trigger"], place + ".trigger"));
    if (j.contains("exitTime")) {
      t.hasExitTime = true;
      t.exitTime = Number(j["exitTime"], place + ".exitTime");
      if (t.exitTime < 0) Fail(place + ".exitTime", "cannot be negative");
    }
    // Something has to set a transition off. From a named state an exitTime alone is enough; from
    // "any" a trigger is required, though an exitTime may come with it.
    if (t.trigger < 0 && !t.hasExitTime) Fail(place, "a transition needs a trigger, an exitTime or both");
    if (t.trigger < 0 && t.from == AnimTransition::kAny) Fail(place, "a transition from \"any\" needs a trigger");
    return t;
  }

  AnimatorController& c_;
  // Clip names to indexes in c_.clips, filled by Clips and used by Layer; needed only while
  // reading.
  std::map<std::string, int> clipIndex_;
};

// The lambda runs during static initialisation for its side effect, registering LoadFile as the
// loader for this asset type; the bool only gives it a variable to initialise.
const auto reg = [] {
  Assets::SetLoader(typeid(AnimatorController), [](const std::string& path, std::string& error) -> std::shared_ptr<Asset> {
    return AnimatorController::LoadFile(path, error);
  });
  return true;
}();

}  // namespace

// Returns -1 for no match, which the Reader's checks on "default", "from" and "to" depend on.
int AnimLayer::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

// In a controller read from JSON only names used by some transition are listed, so any other name
// gives -1.
int AnimatorController::FindTrigger(std::string_view triggerName) const {
  for (size_t i = 0; i < triggers.size(); ++i)
    if (triggers[i] == triggerName) return static_cast<int>(i);
  return -1;
}

// The pointer leads into `clips`, so it holds only while the controller lives and that list is not
// changed. An index out of range gives null, which is how a state without a clip is told apart.
const AnimationClip* AnimatorController::ClipOf(const AnimState& s) const {
  return s.clip >= 0 && s.clip < static_cast<int>(clips.size()) ? &clips[static_cast<size_t>(s.clip)] : nullptr;
}

float AnimatorController::ClipLength(const AnimState& s) const {
  const AnimationClip* c = ClipOf(s);
  // A state without a clip still gets a length, so callers need no special case for it.
  return c ? c->length : kEmptyStateLength;
}

// `error` is written only on failure and is otherwise left as it was.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, std::string& error) {
  auto c = std::make_shared<AnimatorController>();
  try {
    Reader(*c).Root(j);
  } catch (const Fault& f) {
    error = f.message;
    return nullptr;
  }
  return c;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const std::string& text, std::string& error) {
  json j;
  try {
    // The last two arguments make bad syntax throw, for the catch below, and let the file contain
    // comments.
    j = json::parse(text, nullptr, true, true);
  } catch (const json::exception& e) {  // syntax, and numbers out of range
    error = e.what();
    return nullptr;
  }
  return FromJson(j, error);
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& path, std::string& error) {
  std::string text, why;
  if (!ContentReader::ReadAll(path, text, why)) {
    error = "no animation controller '" + path + "'";
    return nullptr;
  }
  auto c = Parse(text, why);
  // Puts the file ahead of the place inside it, giving for example "door.json:
  // layers[0].states[2].clip: no clip 'open'".
  if (!c) error = path + ": " + why;
  return c;
}

}  // namespace ds
