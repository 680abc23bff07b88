#pragma once
// Engine: one running instance of the engine layer, driven frame by frame by
// a host (headless or SDL).
//
// One frame, in this order:
//   1. platform events: touches, keys, focus and pause (OnApplicationFocus,
//      OnApplicationPause to every active-and-enabled component), quit, resize
//   2. fixed steps: while a whole fixed step of game time is available,
//      FixedUpdate on all, one physics step, the trigger callbacks of it
//   3. Start for components enabled since, then Update on all (creation order)
//   4. routines waiting for the next frame, for seconds or for a condition
//   5. LateUpdate on all
//   6. rendering (the headless host renders only when a capture is asked for)
//   7. routines waiting for the end of the frame
//   8. deferred destroys, then a requested scene load
//
// Only one engine runs at a time; the static facades (Time, Input, Random,
// Application, PlayerPrefs, SceneManager, Resources) read Engine::Current().

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/delegate.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace platform {

class PreferencesStore;

// A physics world: one step of the given length, then its trigger callbacks.
class FixedStepSystem {
 public:
  virtual ~FixedStepSystem() = default;
  virtual void FixedStep(float dt) = 0;
};

// Draws the frame (step 6). `capture` is a PNG path to write, or empty.
class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  virtual bool WantsFrame() const = 0;
  virtual void RenderFrame(const std::string& capture) = 0;
};

struct PlatformEvent {
  enum class Type { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, Focus, Pause, Quit, Resize };
  Type type = Type::TouchDown;
  int finger = 0;
  Vector2 position;
  KeyCode key = KeyCode::None;
  bool flag = false;  // focus gained / paused
  int width = 0;
  int height = 0;
};

struct EngineConfig {
  uint64_t seed = 1;
  // Preferences, analytics and screenshots go here; empty means the user's
  // data folder (see DefaultDataFolder).
  std::filesystem::path dataFolder;
  SystemLanguage systemLanguage = SystemLanguage::English;
  std::string operatingSystem = "Linux";
  bool mobilePlatform = false;
  int screenWidth = 1080;
  int screenHeight = 1920;
};

// $HALVORN_DATA_DIR, else $XDG_DATA_HOME/halvorn, else ~/.local/share/halvorn.
std::filesystem::path DefaultDataFolder();

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* TryCurrent() { return current_; }

  // Runs one frame. `realDelta` < 0 means the same as `unscaledDelta`.
  void Frame(double unscaledDelta, double realDelta = -1.0);
  void PushEvent(const PlatformEvent& e) { events_.push_back(e); }

  TimeState& GetTime() { return time_; }
  InputState& GetInput() { return input_; }
  RandomState& GetRandom() { return random_; }
  ApplicationState& App() { return app_; }
  SceneManager& Scenes() { return *scenes_; }
  RoutineScheduler& Routines() { return routines_; }
  PreferencesStore& Prefs();
  Event<int, int>& OnResize() { return onResize_; }

  void SetFixedStepSystem(FixedStepSystem* system) { physics_ = system; }
  void SetFrameRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
  FrameRenderer* Renderer() const { return renderer_; }
  void SetPointerOverUI(Delegate<bool()> query) { pointerOverUI_ = query; }
  bool PointerOverUI() const { return pointerOverUI_ ? pointerOverUI_() : false; }

  // Data assets live for the engine's whole run.
  template <class T, class... Args>
  T* CreateAsset(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    assets_.push_back(std::move(owned));
    return raw;
  }

  // While one lives, new scene objects run no hooks; when the outermost one
  // ends, every object made meanwhile is activated top-down (Awake, OnEnable).
  class Construction {
   public:
    Construction();
    ~Construction();
    Construction(const Construction&) = delete;
    Construction& operator=(const Construction&) = delete;
  };

  // Template storage (see resources.h).
  GameObject* RegisterTemplate(std::string folder, std::string name, TemplateBuilder builder);
  const std::vector<std::unique_ptr<TemplateInfo>>& Templates() const { return templates_; }

  // Hooks into the lifecycle, for GameObject, Component and physics.
  void OnObjectCreated(GameObject* go);
  void OnComponentAttached(Component* c);
  void OnActiveInHierarchyChanged(GameObject* root);
  void OnEnabledChanged(Behaviour* b);
  void ScheduleDestroy(GameObject* go);
  void ScheduleDestroy(Component* c);
  void SendTrigger(GameObject* go, Collider2D* other, bool enter);
  // Calls `f` and logs what it throws, naming the object and the hook.
  template <class F>
  void Guard(const Object* obj, const char* what, F&& f);

  // Frames run so far, and the step of the frame in progress (0 between frames).
  int Step() const { return step_; }

 private:
  friend class SceneManager;
  void ProcessEvents();
  void FixedSteps();
  void RunStarts();
  void UpdateAll();
  void LateUpdateAll();
  void ProcessDestroys();
  void CompactBehaviours();
  void Refresh(Behaviour* b);
  void SetRunnable(Behaviour* b) {
    if (b->registered_) SetBit(b->updateIndex_, b->notified_ && b->started_ && b->IsAlive());
  }
  void SetBit(size_t i, bool on) {
    const uint64_t mask = uint64_t{1} << (i & 63u);
    if (on)
      runnable_[i >> 6u] |= mask;
    else
      runnable_[i >> 6u] &= ~mask;
  }
  bool Bit(size_t i) const { return (runnable_[i >> 6u] >> (i & 63u)) & 1u; }
  void CollectSubtree(GameObject* root, std::vector<GameObject*>& out);
  std::vector<GameObject*>& Scratch();
  void ReleaseScratch();
  void EndConstruction();
  void DestroyNow(GameObject* go);
  void UnloadScene(Scene& scene);
  void Unregister(Behaviour* b);
  static void LogException(const Object* obj, const char* what, const char* message);

  static Engine* current_;

  EngineConfig config_;
  TimeState time_;
  InputState input_;
  RandomState random_;
  ApplicationState app_;
  RoutineScheduler routines_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<PreferencesStore> prefs_;
  Event<int, int> onResize_;
  FixedStepSystem* physics_ = nullptr;
  FrameRenderer* renderer_ = nullptr;
  Delegate<bool()> pointerOverUI_;
  std::vector<PlatformEvent> events_;
  std::vector<PlatformEvent> eventsInFrame_;

  std::vector<Behaviour*> behaviours_;  // creation order; null where removed
  // One bit per entry of behaviours_: started, active-and-enabled and alive.
  // The frame's walks jump from set bit to set bit, so pooled and inactive
  // components cost them nothing.
  std::vector<uint64_t> runnable_;
  template <class F>
  void ForEachRunnable(F&& call);
  bool behavioursDirty_ = false;
  std::vector<Behaviour*> pendingStart_;
  std::vector<Behaviour*> startBatch_;
  std::vector<std::pair<ObjectId, GameObject*>> destroyObjects_;
  std::vector<std::pair<ObjectId, Component*>> destroyComponents_;
  std::vector<std::pair<ObjectId, Component*>> destroyComponentsBatch_;
  std::vector<std::pair<ObjectId, GameObject*>> destroyObjectsBatch_;
  std::vector<std::vector<GameObject*>> scratch_;  // one per nesting depth of passes
  size_t scratchDepth_ = 0;

  int constructionDepth_ = 0;
  std::vector<GameObject*> constructed_;

  std::unique_ptr<Scene> templateStorage_;
  std::vector<std::unique_ptr<TemplateInfo>> templates_;
  std::vector<std::unique_ptr<DataAsset>> assets_;
  int step_ = 0;
};

template <class F>
void Engine::Guard(const Object* obj, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LogException(obj, what, e.what());
  } catch (...) {
    LogException(obj, what, "unknown exception");
  }
}

}  // namespace platform
