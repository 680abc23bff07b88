#pragma once
// AnimatorController: a small state machine defined in data that picks the
// sprite an Animator shows. Controllers live in assets/animators.json and are
// shared read-only by every Animator that plays them.
//
// A state plays its frames (sprite names) at its frame rate, looping or
// holding the last frame; a state without frames only keeps time ("length"
// seconds) and leaves the sprite alone. Normalized time counts plays of the
// state: 1 when the last frame has run out once.
//
// Transitions go from one state, or from "Any" state, when all their
// conditions hold (a bool equals its value, a trigger is set) and, if they
// have an exit time, once the normalized time has reached it. Each update
// takes at most one transition: "Any" transitions first, then those of the
// current state, each in file order. A transition consumes the triggers it
// tested. An "Any" transition does not re-enter the current state unless
// "canTransitionToSelf" is set: a held bool would otherwise restart it every
// frame.
//
// animators.json:
//   { "controllers": [ { "name": "EnemyBody",
//       "parameters": { "WalkSide": "Bool", "IsIdle": { "type": "Bool", "default": true },
//                       "OnDestroy": "Trigger" },
//       "defaultState": "Idle",                         (optional: the first state)
//       "states": [ { "name": "Idle", "frames": ["enemy_body"], "frameRate": 8,
//                     "loop": true, "speed": 1, "length": 1 } ],
//       "transitions": [ { "from": "Any", "to": "Dead", "when": { "OnDestroy": true } },
//                        { "from": "Hit", "to": "Idle", "exitTime": 1 } ] } ] }

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {

enum class AnimatorParameterType { Bool, Trigger };

// A named bool or trigger and the value an Animator starts with.
struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  bool defaultValue = false;
};

// Frames shown in turn; with no frames, a pause of `length` seconds.
struct AnimatorState {
  std::string name;
  std::vector<std::string> frames;
  float frameRate = 12.0f;
  bool loop = true;
  float speed = 1.0f;
  float length = 1.0f;  // seconds of one play when there are no frames

  // Seconds of one play at speed 1.
  float Duration() const { return frames.empty() ? length : static_cast<float>(frames.size()) / frameRate; }
};

// Holds when the parameter is `value` (a trigger: when it is set).
struct AnimatorCondition {
  int parameter = 0;  // index into the parameters
  bool value = true;  // bools only; a trigger condition wants the trigger set
};

// From a state (or any state) to another, when every condition holds and,
// with an exit time, once the source has played that far.
struct AnimatorTransition {
  static constexpr int ANY_STATE = -1;
  int from = ANY_STATE;
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 0.0f;
  bool canTransitionToSelf = false;
};

// The data of one state machine; check it with Check() before sharing it.
class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;

  int FindState(std::string_view state) const;
  int FindParameter(std::string_view parameter) const;

  // Throws ArgumentException when a name, index, rate or condition is unusable.
  void Check() const;

  // The controller of that name from AnimatorControllerRegistry::Instance()
  // (assets/animators.json is loaded on first use); null, logged, if unknown.
  static const AnimatorController* Load(std::string_view name);

  // Logs `message` once per key for this controller (unknown parameter names).
  void WarnOnce(std::string_view key, std::string_view message) const;

 private:
  mutable std::unordered_set<std::string> warned_;
};

// Owns the controllers by name for the whole run; pointers stay valid.
class AnimatorControllerRegistry {
 public:
  static AnimatorControllerRegistry& Instance();

  // Reads and checks every controller of the file before registering any;
  // a malformed file throws FormatException and registers nothing. A name
  // already known is replaced for later lookups; animators playing the old
  // controller keep it (it stays alive).
  void LoadFromFile(const std::filesystem::path& path);
  // Loads assets/animators.json once; failures are logged. False on failure.
  bool EnsureDefaultLoaded();

  // Throws ArgumentException for an unusable controller.
  const AnimatorController* Register(AnimatorController controller);
  const AnimatorController* Find(std::string_view name) const;
  size_t Count() const { return byName_.size(); }
  void Clear();

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::unique_ptr<AnimatorController>, Hash, std::equal_to<>> byName_;
  std::vector<std::unique_ptr<AnimatorController>> retired_;
  bool defaultTried_ = false;
  bool defaultLoaded_ = false;
};

}  // namespace platform
