/*
 * Builds animator state machines from JSON, checks them and keeps them by name for shared use.
 * ReadController turns one JSON entry into a controller, replacing state and parameter names with
 * indices; LoadFromFile runs it over a whole file, has each result checked, and registers them
 * only once all have passed. AnimatorController::Load goes through the single registry, which
 * reads the default files on the first request and then looks up the name. Raw pointers are handed
 * out, so a controller that is replaced or cleared moves to a retired list instead of being
 * destroyed.
 */
#include "platform/render/animator_controller.h"

#include <cmath>

#include "platform/core/asset_paths.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/render/json_read.h"

namespace platform {

// Returns the first match in list order, or -1. Check relies on "first" to spot duplicates, and
// the JSON reader on -1 to report undefined names.
int AnimatorController::FindState(std::string_view state) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view parameter) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameter) return static_cast<int>(i);
  return -1;
}

// The key alone decides: insert reports true only for a key not seen before, so a later message
// under the same key is dropped. The set is mutable and belongs to the controller, so animators
// sharing it also share its warnings.
void AnimatorController::WarnOnce(std::string_view key, std::string_view message) const {
  if (warned_.insert(std::string(key)).second) Log::Warning(message);
}

// Throws at the first broken rule. Controllers built in code get the same checks as those from
// JSON, because Register calls this too.
void AnimatorController::Check() const {
  const std::string who = "Animator controller '" + name + "'";
  if (name.empty()) throw ArgumentException("An animator controller needs a name.", "controller");
  if (states.empty()) throw ArgumentException(who + " has no states.", "controller");
  const int stateCount = static_cast<int>(states.size());
  if (defaultState < 0 || defaultState >= stateCount)
    throw ArgumentException(who + ": the default state is out of range.", "controller");
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name.empty()) throw ArgumentException(who + ": a parameter has no name.", "controller");
    // The search yields the first index with this name, so a later duplicate finds an index other
    // than its own: for A, B, A the entry at 2 finds 0 and throws.
    if (FindParameter(parameters[i].name) != static_cast<int>(i))
      throw ArgumentException(who + ": parameter '" + parameters[i].name + "' is defined twice.", "controller");
  }
  for (size_t i = 0; i < states.size(); ++i) {
    const AnimatorState& s = states[i];
    const std::string where = who + ", state '" + s.name + "'";
    // "Any" is the word the JSON uses for a transition from every state, so a state of that name
    // could not be told apart as a source.
    if (s.name.empty() || s.name == "Any")
      throw ArgumentException(who + ": a state needs a name other than 'Any'.", "controller");
    if (FindState(s.name) != static_cast<int>(i))
      throw ArgumentException(where + " is defined twice.", "controller");
    // Written as a negated comparison so that NaN fails too; isfinite then turns away infinity.
    // Duration() divides by this rate.
    if (!(s.frameRate > 0.0f) || !std::isfinite(s.frameRate))
      throw ArgumentException(where + ": the frame rate must be above zero.", "controller");
    if (!(s.speed >= 0.0f) || !std::isfinite(s.speed))
      throw ArgumentException(where + ": the speed must be zero or more.", "controller");
    // Checked even for a state that has frames, although Duration() then ignores the length.
    if (!(s.length > 0.0f) || !std::isfinite(s.length))
      throw ArgumentException(where + ": the length must be above zero.", "controller");
    for (const std::string& f : s.frames)
      if (f.empty()) throw ArgumentException(where + ": a frame has no sprite name.", "controller");
  }
  for (const AnimatorTransition& t : transitions) {
    // ANY_STATE is -1, so it has to be let through before the range test on the source. The target
    // gets no such exception and must be a real index.
    if ((t.from != AnimatorTransition::ANY_STATE && (t.from < 0 || t.from >= stateCount)) || t.to < 0 ||
        t.to >= stateCount)
      throw ArgumentException(who + ": a transition names a state out of range.", "controller");
    // Neither a condition nor an exit time: it would fire on every update.
    if (t.conditions.empty() && !t.hasExitTime)
      throw ArgumentException(who + ": a transition needs a condition or an exit time.", "controller");
    if (t.hasExitTime && !(t.exitTime >= 0.0f && std::isfinite(t.exitTime)))
      throw ArgumentException(who + ": an exit time must be zero or more.", "controller");
    for (const AnimatorCondition& c : t.conditions)
      if (c.parameter < 0 || c.parameter >= static_cast<int>(parameters.size()))
        throw ArgumentException(who + ": a condition names a parameter out of range.", "controller");
  }
}

// The result of the default load is ignored on purpose of the lookup: even when some file failed,
// controllers from the others may be registered, so Find decides.
const AnimatorController* AnimatorController::Load(std::string_view name) {
  auto& registry = AnimatorControllerRegistry::Instance();
  registry.EnsureDefaultLoaded();
  const AnimatorController* c = registry.Find(name);
  if (!c) Log::Error("Animator controller '" + std::string(name) + "' is not defined.");
  return c;
}

// ---------------------------------------------------------------- registry

AnimatorControllerRegistry& AnimatorControllerRegistry::Instance() {
  // Created on first use and never deleted, so controller pointers stay usable even while other
  // static objects are being destroyed at exit.
  static auto* registry = new AnimatorControllerRegistry();
  return *registry;
}

// Checks before touching the registry, so a rejected controller leaves the entry already under
// that name in place.
const AnimatorController* AnimatorControllerRegistry::Register(AnimatorController controller) {
  controller.Check();
  auto owned = std::make_unique<AnimatorController>(std::move(controller));
  // Taken before ownership moves into the map; moving the unique_ptr does not move the controller,
  // so this pointer stays good.
  const AnimatorController* raw = owned.get();
  auto it = byName_.find(raw->name);
  if (it != byName_.end()) {
    // The old controller must be moved out first, since assigning over its unique_ptr would delete
    // it under the animators still playing it.
    retired_.push_back(std::move(it->second));
    it->second = std::move(owned);
  } else {
    byName_.emplace(raw->name, std::move(owned));
  }
  return raw;
}

const AnimatorController* AnimatorControllerRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

void AnimatorControllerRegistry::Clear() {
  // Animators may still point at them: they retire rather than die.
  for (auto& [name, c] : byName_) retired_.push_back(std::move(c));
  byName_.clear();
  // Forgetting the earlier attempt makes the next EnsureDefaultLoaded read the files again.
  defaultTried_ = false;
  defaultLoaded_ = false;
}

bool AnimatorControllerRegistry::EnsureDefaultLoaded() {
  if (defaultTried_) return defaultLoaded_;
  // Set before loading, so a failed load is not repeated, and logged again, on every later lookup.
  defaultTried_ = true;
  try {
    LoadFromFile(AssetPath("animators.json"));
    defaultLoaded_ = true;
  } catch (const std::exception& e) {
    Log::Error(std::string("Animator controllers not loaded: ") + e.what());
  }
  // Each area of the game keeps its own file in animators/, loaded in name order.
  for (const auto& file : json_read::JsonFilesIn(AssetPath("animators"))) {
    // Caught per file, so one bad file does not keep the rest from loading. A controller whose
    // name an earlier file already used replaces that one.
    try {
      LoadFromFile(file);
    } catch (const std::exception& e) {
      // False therefore means that at least one file failed, not that nothing was registered.
      defaultLoaded_ = false;
      Log::Error(std::string("Animator controllers of '") + file.string() + "' not loaded: " + e.what());
    }
  }
  return defaultLoaded_;
}

namespace {
// Parameters and states are read before the default state and the transitions, because those refer
// to them by name and are resolved to indices at once. Any problem leaves through Fail, which
// throws, so no half-read controller is returned.
AnimatorController ReadController(const json_read::Json& entry, const json_read::Reader& top, size_t index) {
  using json_read::Json;
  // Errors cite the entry's index until its name has been read, and the name from then on.
  json_read::Reader r = top.At("controller " + std::to_string(index));
  r.Object(entry, "a controller");
  AnimatorController c;
  c.name = r.String(entry, "name");
  r = top.At("controller '" + c.name + "'");
  r.OnlyKeys(entry, {"name", "parameters", "defaultState", "states", "transitions"});

  if (r.Has(entry, "parameters")) {
    const Json& params = r.Object(entry.at("parameters"), "'parameters'");
    for (auto it = params.begin(); it != params.end(); ++it) {
      json_read::Reader pr = r.At("controller '" + c.name + "', parameter '" + it.key() + "'");
      AnimatorParameter p;
      p.name = it.key();
      std::string type;
      // A plain string gives just the type and leaves the default false; the object form may set
      // it.
      if (it->is_string()) {
        type = it->get<std::string>();
      } else if (it->is_object()) {
        pr.OnlyKeys(*it, {"type", "default"});
        type = pr.String(*it, "type");
        if (pr.Has(*it, "default")) p.defaultValue = pr.Bool(*it, "default");
      } else {
        pr.Fail("must be \"Bool\", \"Trigger\" or { \"type\": ..., \"default\": ... }.");
      }
      if (type == "Bool") {
        p.type = AnimatorParameterType::Bool;
      } else if (type == "Trigger") {
        p.type = AnimatorParameterType::Trigger;
        if (p.defaultValue) pr.Fail("a trigger cannot start set.");
      } else {
        pr.Fail("unknown type '" + type + "' (Bool or Trigger).");
      }
      c.parameters.push_back(std::move(p));
    }
  }

  const Json& states = r.Array(entry, "states");
  if (states.empty()) r.Fail("'states' is empty.");
  for (size_t i = 0; i < states.size(); ++i) {
    const Json& s = states[i];
    json_read::Reader sr = r.At("controller '" + c.name + "', state " + std::to_string(i));
    sr.Object(s, "a state");
    AnimatorState state;
    state.name = sr.String(s, "name");
    sr = r.At("controller '" + c.name + "', state '" + state.name + "'");
    sr.OnlyKeys(s, {"name", "frames", "frameRate", "loop", "speed", "length"});
    if (state.name.empty() || state.name == "Any") sr.Fail("a state needs a name other than 'Any'.");
    // The list holds only the states read so far, so any hit is a duplicate.
    if (c.FindState(state.name) >= 0) sr.Fail("defined twice.");
    if (sr.Has(s, "frames")) {
      for (const Json& f : sr.Array(s, "frames")) {
        if (!f.is_string() || f.get<std::string>().empty()) sr.Fail("'frames' must hold sprite names.");
        state.frames.push_back(f.get<std::string>());
      }
    }
    // A missing key keeps the default from AnimatorState, such as 12 frames a second, at which 6
    // frames last 0.5 seconds.
    if (sr.Has(s, "frameRate")) state.frameRate = sr.Number(s, "frameRate");
    if (!(state.frameRate > 0.0f)) sr.Fail("'frameRate' must be above zero.");
    if (sr.Has(s, "loop")) state.loop = sr.Bool(s, "loop");
    if (sr.Has(s, "speed")) state.speed = sr.Number(s, "speed");
    if (!(state.speed >= 0.0f)) sr.Fail("'speed' must be zero or more.");
    if (sr.Has(s, "length")) state.length = sr.Number(s, "length");
    if (!(state.length > 0.0f)) sr.Fail("'length' must be above zero.");
    c.states.push_back(std::move(state));
  }

  // Without this key the index stays 0, the first state.
  if (r.Has(entry, "defaultState")) {
    const std::string d = r.String(entry, "defaultState");
    c.defaultState = c.FindState(d);
    if (c.defaultState < 0) r.Fail("'defaultState' names no state: '" + d + "'.");
  }

  if (r.Has(entry, "transitions")) {
    const Json& list = r.Array(entry, "transitions");
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& t = list[i];
      json_read::Reader tr = r.At("controller '" + c.name + "', transition " + std::to_string(i));
      tr.Object(t, "a transition");
      tr.OnlyKeys(t, {"from", "to", "when", "exitTime", "canTransitionToSelf"});
      AnimatorTransition tn;
      const std::string from = tr.String(t, "from");
      if (from == "Any") {
        tn.from = AnimatorTransition::ANY_STATE;
      } else {
        tn.from = c.FindState(from);
        if (tn.from < 0) tr.Fail("'from' names no state: '" + from + "'.");
      }
      const std::string to = tr.String(t, "to");
      tn.to = c.FindState(to);
      if (tn.to < 0) tr.Fail("'to' names no state: '" + to + "'.");
      if (tr.Has(t, "when")) {
        const Json& when = tr.Object(t.at("when"), "'when'");
        // Each key becomes one condition. An empty object adds none, so the transition then still
        // needs an exit time to pass the test further down.
        for (auto it = when.begin(); it != when.end(); ++it) {
          AnimatorCondition cond;
          cond.parameter = c.FindParameter(it.key());
          if (cond.parameter < 0) tr.Fail("'when' names an undeclared parameter '" + it.key() + "'.");
          if (!it->is_boolean()) tr.Fail("'when' values must be true or false.");
          cond.value = it->get<bool>();
          if (c.parameters[static_cast<size_t>(cond.parameter)].type == AnimatorParameterType::Trigger && !cond.value)
            tr.Fail("trigger '" + it.key() + "' can only be tested for true.");
          tn.conditions.push_back(cond);
        }
      }
      if (tr.Has(t, "exitTime")) {
        // Kept as a separate flag because 0 is a valid exit time and cannot stand for "none".
        tn.hasExitTime = true;
        tn.exitTime = tr.Number(t, "exitTime");
        if (!(tn.exitTime >= 0.0f)) tr.Fail("'exitTime' must be zero or more.");
      }
      if (tr.Has(t, "canTransitionToSelf")) tn.canTransitionToSelf = tr.Bool(t, "canTransitionToSelf");
      if (tn.conditions.empty() && !tn.hasExitTime) tr.Fail("needs 'when' conditions or an 'exitTime'.");
      c.transitions.push_back(std::move(tn));
    }
  }
  return c;
}
}  // namespace

// Works in two passes: every entry is read and checked into a local list, and only then is any
// registered. A failure at the third entry thus leaves the registry as it was.
void AnimatorControllerRegistry::LoadFromFile(const std::filesystem::path& path) {
  using json_read::Json;
  const std::string file = path.filename().string();
  const Json root = json_read::ParseFile(path);
  json_read::Reader top(file, "");
  top.Object(root, "the file");
  top.OnlyKeys(root, {"controllers"});
  const Json& list = top.Array(root, "controllers");
  std::vector<AnimatorController> read;
  for (size_t i = 0; i < list.size(); ++i) {
    AnimatorController c = ReadController(list[i], top, i);
    // Compares within this file only; a name known from another file is a replacement, which
    // Register handles.
    for (const AnimatorController& other : read)
      if (other.name == c.name) top.Fail("controller '" + c.name + "' is defined twice.");
    try {
      c.Check();
    } catch (const ArgumentException& e) {
      // Turns the ArgumentException into a FormatException that starts with the file name.
      top.Fail(e.Message());
    }
    read.push_back(std::move(c));
  }
  for (AnimatorController& c : read) Register(std::move(c));
}

}  // namespace platform
