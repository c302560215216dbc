/*
 * Runs a controller's layers as small state machines and writes the blended result to the animated
 * objects. Enabled animators sit in one shared list, and a single world phase evaluates them.
 * Evaluate first syncs with the controller, then moves every layer, clears the triggers that were
 * taken, and lastly applies the clips. Calls from game code also go through Sync, so they work
 * before the first evaluation; Play and SetTrigger only change the stored state, and the pose
 * follows at the next Evaluate.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/ui/access_options.h"

namespace ds {
namespace {

// Float frame steps (1/60 s) add up a little short or long of whole numbers.
constexpr double kTimeEpsilon = 1e-6;

// While EvaluateAll runs, a removal leaves a null in the list instead of shifting it; holes asks
// for the clean-up afterwards.
struct LiveAnimators {
  std::vector<Animator*> list;
  bool iterating = false;
  bool holes = false;
  int phase = 0;
};
LiveAnimators& Live() {
  static LiveAnimators l;
  return l;
}

void Remove(Animator* a) {
  auto& l = Live();
  auto it = std::find(l.list.begin(), l.list.end(), a);
  if (it == l.list.end()) return;
  if (l.iterating) {
    *it = nullptr;
    l.holes = true;
  } else {
    l.list.erase(it);
  }
}

const auto reg = Register<Animator>("Animator")
                     .Field("controller", &Animator::controller)
                     .Field("speed", &Animator::speed)
                     .Method("SetTrigger", &Animator::SetTrigger)
                     .Method("ResetTrigger", &Animator::ResetTrigger);

}  // namespace

// The run-time state is left at its defaults, so a copy binds its own targets and starts afresh
// instead of driving the objects of its source.
Animator::Animator(const Animator& o) : Component(o), controller(o.controller), speed(o.speed) {}

Animator::~Animator() { Remove(this); }

// Compares by address: assigning another controller rebuilds the per-layer and per-binding arrays,
// while the same one costs a single test. The arrays are sized from the controller here, so its
// lists must not grow while it is bound.
bool Animator::Sync() const {
  if (!controller) {
    bound_ = nullptr;
    keep_.reset();
    return false;
  }
  if (controller.get() == bound_) return true;
  bound_ = controller.get();
  // Holding a reference stops the old controller's address from being reused by a new one, which
  // the test above would take for the same.
  keep_ = controller;
  const AnimatorController& c = *controller;
  layers_.assign(c.layers.size(), LayerRun{});
  for (size_t i = 0; i < c.layers.size(); ++i) layers_[i].weight = c.layers[i].weight;
  triggers_.assign(c.triggers.size(), 0);
  usedTriggers_.assign(c.triggers.size(), 0);
  targets_.assign(c.bindings.size(), Ref<Object>{});
  rest_.assign(c.bindings.size(), AnimValue{});
  value_.assign(c.bindings.size(), AnimValue{});
  hasRest_.assign(c.bindings.size(), 0);
  touched_.assign(c.bindings.size(), 0);
  mark_.assign(c.bindings.size(), 0);
  Restart();
  BindTargets();
  return true;
}

void Animator::Restart() const {
  for (size_t i = 0; i < layers_.size(); ++i) Enter(layers_[i], bound_->layers[i].defaultState, 0);
  std::fill(triggers_.begin(), triggers_.end(), 0);
}

void Animator::Enter(LayerRun& r, int state, double time) const {
  r.state = state;
  r.time = time;
  r.fresh = true;
}

void Animator::Rebind() {
  if (Sync()) BindTargets();
}

void Animator::BindTargets() const {
  if (!bound_ || !gameObject()) return;
  for (size_t b = 0; b < bound_->bindings.size(); ++b) {
    // Bound targets are kept, so Rebind fills only the gaps left by missing children.
    if (targets_[b]) continue;
    const AnimBinding& binding = bound_->bindings[b];
    Object* o = binding.path.empty() ? gameObject() : gameObject()->FindChild(binding.path);
    if (!o) continue;
    AnimValue probe;
    if (!binding.property->get(*o, probe)) continue;  // nothing there to animate
    targets_[b] = o;
    hasRest_[b] = 0;  // a new target: its rest value is read before the first write
  }
}

void Animator::OnEnable() {
  auto& l = Live();
  if (!l.phase) l.phase = World::Get().AddPhase(Phase::Animation, [] { Animator::EvaluateAll(Time::deltaTime); });
  if (std::find(l.list.begin(), l.list.end(), this) == l.list.end()) l.list.push_back(this);
  // Back on: every layer starts its default state from the beginning.
  if (Sync()) {
    Restart();
    BindTargets();
  }
}

void Animator::OnDisable() { Remove(this); }

void Animator::EvaluateAll(float dt) {
  auto& l = Live();
  l.iterating = true;
  // Indexing, not iterators: writing "active" may enable more animators.
  for (size_t i = 0; i < l.list.size(); ++i) {
    // An entry is null when its animator was removed earlier in this pass. The size is read again
    // each round, so one enabled by a write here is evaluated in the same frame.
    Animator* a = l.list[i];
    if (a && a->isActiveAndEnabled()) a->Evaluate(dt);
  }
  l.iterating = false;
  if (l.holes) {
    std::erase(l.list, nullptr);
    l.holes = false;
  }
}

bool Animator::LayerOk(int layer, const char* what) const {
  if (!Sync()) {
    if (!warned_) Debug::Log(std::string("Animator.") + what + ": '" + name() + "' has no controller");
    warned_ = true;
    return false;
  }
  if (layer >= 0 && layer < static_cast<int>(layers_.size())) return true;
  if (!warned_)
    Debug::Log(std::string("Animator.") + what + ": '" + name() + "' has no layer " + std::to_string(layer) +
               " (it has " + std::to_string(layers_.size()) + ")");
  warned_ = true;  // once per animator: game code may ask every frame
  return false;
}

void Animator::SetTrigger(const std::string& triggerName) {
  if (!Sync()) return;
  const int t = bound_->FindTrigger(triggerName);
  if (t < 0) {
    Debug::Log("Animator.SetTrigger: '" + name() + "' has no trigger '" + triggerName + "'");
    return;
  }
  // Stays set until a transition takes it, ResetTrigger clears it or the animator restarts.
  triggers_[static_cast<size_t>(t)] = 1;
}

void Animator::ResetTrigger(const std::string& triggerName) {
  if (!Sync()) return;
  const int t = bound_->FindTrigger(triggerName);
  if (t >= 0) triggers_[static_cast<size_t>(t)] = 0;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  if (!Sync()) {
    Debug::Log("Animator.Play: '" + name() + "' has no controller");
    return;
  }
  if (layer < 0) {
    for (size_t i = 0; i < bound_->layers.size() && layer < 0; ++i)
      if (bound_->layers[i].FindState(stateName) >= 0) layer = static_cast<int>(i);
  } else if (layer >= static_cast<int>(layers_.size())) {
    // Any negative value makes the lookup below fail before it can index a missing layer.
    layer = -2;
  }
  const int state = layer >= 0 ? bound_->layers[static_cast<size_t>(layer)].FindState(stateName) : -1;
  if (state < 0) {
    Debug::Log("Animator.Play: '" + name() + "' has no state '" + stateName + "'" +
               (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()));
    return;
  }
  const AnimState& s = bound_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  // A normalized time of 0.5 in a 2 second clip starts at 1 second.
  Enter(layers_[static_cast<size_t>(layer)], state, static_cast<double>(normalizedTime) * bound_->ClipLength(s));
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (!LayerOk(layer, "SetLayerWeight")) return;
  layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
  if (!LayerOk(layer, "GetLayerWeight")) return 0;
  return layers_[static_cast<size_t>(layer)].weight;
}

int Animator::layerCount() const { return Sync() ? static_cast<int>(layers_.size()) : 0; }

double Animator::Normalized(int layer) const {
  const LayerRun& r = layers_[static_cast<size_t>(layer)];
  const AnimState& s = bound_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(r.state)];
  return r.time / bound_->ClipLength(s);
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (!LayerOk(layer, "GetCurrentStateInfo")) return info;
  const LayerRun& r = layers_[static_cast<size_t>(layer)];
  const AnimState& s = bound_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(r.state)];
  info.name = s.name;
  info.normalizedTime = static_cast<float>(Normalized(layer));
  // A 2 second clip at speed 0.5 takes 4 seconds. A state speed of 0 cannot divide, so the plain
  // length is given; the animator's own speed is not counted.
  info.length = bound_->ClipLength(s) / (s.speed > 0 ? s.speed : 1.0f);
  info.loop = s.loop;
  return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentClips(int layer) const {
  std::vector<AnimatorClipInfo> out;
  if (!LayerOk(layer, "GetCurrentClips")) return out;
  const LayerRun& r = layers_[static_cast<size_t>(layer)];
  const AnimState& s = bound_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(r.state)];
  if (const AnimationClip* c = bound_->ClipOf(s)) out.push_back({c, 1});
  return out;
}

// Triggered transitions are tried first, in list order, and the first that fits wins. Only a state
// that was not just entered gains time and is then tested for its exit time, so a layer changes
// state at most once per call.
void Animator::Advance(int layer, double dt) {
  const AnimLayer& al = bound_->layers[static_cast<size_t>(layer)];
  LayerRun& r = layers_[static_cast<size_t>(layer)];
  // A set trigger moves the state at once; the new state shows its start.
  for (const AnimTransition& t : al.transitions) {
    if (t.trigger < 0 || !triggers_[static_cast<size_t>(t.trigger)]) continue;
    if (t.from != AnimTransition::kAny && t.from != r.state) continue;
    // The trigger is not used up while it waits for the exit time, so it can still fire on a later
    // frame.
    if (t.hasExitTime && Normalized(layer) + kTimeEpsilon < t.exitTime) continue;
    // Only marked here, so that later layers can react to the same trigger in this frame.
    usedTriggers_[static_cast<size_t>(t.trigger)] = 1;
    Enter(r, t.to, 0);
    break;
  }
  r.left = -1;
  if (!r.fresh) {
    r.time += dt * al.states[static_cast<size_t>(r.state)].speed;
    for (const AnimTransition& t : al.transitions)
      if (t.trigger < 0 && t.from == r.state && Normalized(layer) + kTimeEpsilon >= t.exitTime) {
        // What the next state does not animate keeps the pose of this exit.
        r.left = r.state;
        r.leftTime = r.time;
        Enter(r, t.to, 0);
        break;
      }
  }
  r.fresh = false;
}

void Animator::Evaluate(float dt) {
  if (!Sync()) return;
  const double step = static_cast<double>(dt) * speed;
  // Reduced motion (a teacher setting): a state that ends shows its end at
  // once; a looping one holds its first pose.
  const bool reduced = AccessOptions::Get().reducedMotion;
  for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
    double s = step;
    // A step of 1000 seconds, times the state's speed, carries an ordinary clip past its end,
    // where ApplyClip clamps it.
    if (reduced) s = bound_->layers[static_cast<size_t>(i)].states[static_cast<size_t>(layers_[static_cast<size_t>(i)].state)].loop ? 0 : 1e3;
    Advance(i, s);
  }
  // A trigger is used up once a transition took it (in any layer this frame).
  for (size_t i = 0; i < triggers_.size(); ++i)
    if (usedTriggers_[i]) triggers_[i] = usedTriggers_[i] = 0;
  Apply();
}

// Blends all layers into value_ first and writes each touched property once at the end, so objects
// never receive a half-blended value.
void Animator::Apply() {
  const AnimatorController& c = *bound_;
  std::fill(touched_.begin(), touched_.end(), 0);
  for (size_t i = 0; i < layers_.size(); ++i) {
    const LayerRun& r = layers_[i];
    const AnimLayer& layer = c.layers[i];
    // The first layer is the base; each later one blends over what is below.
    const float w = i == 0 ? 1.0f : r.weight;
    // A new stamp per layer clears all marks without a loop over them.
    if (++markStamp_ == 0) {  // wrapped: old marks could match again
      std::fill(mark_.begin(), mark_.end(), 0);
      markStamp_ = 1;
    }
    const AnimState& s = layer.states[static_cast<size_t>(r.state)];
    if (const AnimationClip* clip = c.ClipOf(s)) ApplyClip(*clip, r.time, s.loop, w, false);
    if (r.left >= 0) {
      const AnimState& old = layer.states[static_cast<size_t>(r.left)];
      // Runs after the current clip, whose marks keep the left state from overwriting what the new
      // state animates.
      if (const AnimationClip* clip = c.ClipOf(old)) ApplyClip(*clip, r.leftTime, old.loop, w, true);
    }
  }
  for (size_t b = 0; b < touched_.size(); ++b)
    if (touched_[b])
      if (Object* target = targets_[b].Get()) c.bindings[b].property->set(*target, value_[b]);
}

void Animator::ApplyClip(const AnimationClip& clip, double time, bool loop, float w, bool onlyUnmarked) {
  const AnimatorController& c = *bound_;
  const double len = clip.length;
  // At 2.5 seconds a 1 second clip is sampled at 0.5 when looping and held at 1 when not. The
  // reduction is done in double, so a long-running loop keeps its precision.
  const float t = static_cast<float>(loop ? std::fmod(time, len) : std::min(time, len));
  AnimValue sample;
  for (const AnimCurve& curve : clip.curves) {
    const size_t b = static_cast<size_t>(curve.binding);
    if (onlyUnmarked && mark_[b] == markStamp_) continue;
    mark_[b] = markStamp_;
    Object* target = targets_[b].Get();
    if (!target) continue;
    const AnimProperty& p = *c.bindings[b].property;
    if (!hasRest_[b]) {  // the value before this animator first wrote it
      if (!p.get(*target, rest_[b])) continue;
      hasRest_[b] = 1;
    }
    AnimValue& v = value_[b];
    if (!touched_[b]) {
      // Each frame starts again from the rest value, so weights do not pile up from frame to frame
      // and numbers the curve leaves out keep their rest.
      v = rest_[b];
      touched_[b] = 1;
    }
    if (p.Discrete()) {
      // Flags and assets cannot be mixed, so a layer takes over whole from half weight.
      if (w >= 0.5f) curve.Sample(t, true, v);
    } else {
      curve.Sample(t, false, sample);
      // From 10 towards 20 at weight 0.25 gives 12.5; weight 1 replaces the value.
      for (int k = 0; k < curve.components; ++k) v.n[k] += (sample.n[k] - v.n[k]) * w;
    }
  }
}
}  // namespace ds
