/*
 * Drives the game frame by frame and runs the hooks of its components. Behaviours sit in one flat
 * list, with a parallel bit set marking those due for updates. Refresh compares a component's
 * flags with its object's state and runs the Awake, OnEnable or OnDisable that is owed. Destroying
 * marks a subtree dead at once, while ProcessDestroys deletes it later, after the frame's passes.
 * Hooks can re-enter this code, hence the swapped queues, the index loops and the flags set before
 * calls.
 */
#include "platform/core/engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <deque>
#include <typeinfo>

#include "platform/core/log.h"
#include "platform/core/preferences_store.h"

namespace platform {

Engine* Engine::current_ = nullptr;

namespace {
std::string TypeName(const Object* obj) {
  if (!obj) return "engine";
  int status = 0;
  // Object is polymorphic, so typeid on the dereferenced pointer names the derived type.
  const char* mangled = typeid(*obj).name();
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = (status == 0 && demangled) ? demangled : mangled;
  // __cxa_demangle allocates its result with malloc; on failure it is null, which free accepts.
  std::free(demangled);
  return out;
}

std::string ObjectName(const Object* obj) {
  if (!obj) return "engine";
  if (auto* c = dynamic_cast<const Component*>(obj)) {
    if (c->gameObject()) return c->gameObject()->Name();
  }
  return obj->Name();
}

// One scratch list per nesting depth of lifecycle passes (a hook may start
// another pass); a deque keeps the outer lists in place while inner ones grow.
std::deque<std::vector<GameObject*>>& ScratchLists() {
  static std::deque<std::vector<GameObject*>> lists;
  return lists;
}
}  // namespace

std::filesystem::path DefaultDataFolder() {
  if (const char* dir = std::getenv("HALVORN_DATA_DIR"); dir && *dir) return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "halvorn";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "halvorn";
  return std::filesystem::current_path() / "halvorn-data";
}

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed), routines_(time_) {
  // Thrown before current_ is touched. The destructor does not run for an engine whose constructor
  // threw, so the first engine stays current.
  if (current_) throw InvalidOperationException("Only one engine can run at a time.");
  current_ = this;
  app_.systemLanguage = config_.systemLanguage;
  app_.operatingSystem = config_.operatingSystem;
  app_.mobilePlatform = config_.mobilePlatform;
  app_.screenWidth = config_.screenWidth;
  app_.screenHeight = config_.screenHeight;
  app_.dataFolder = config_.dataFolder.empty() ? DefaultDataFolder() : config_.dataFolder;
  scenes_.reset(new SceneManager(*this));
  templateStorage_.reset(new Scene("(templates)", -1));
}

Engine::~Engine() {
  // The scene goes first, while preferences, assets and current_ still exist, because OnDisable
  // and OnDestroy hooks may use them.
  if (scenes_->active_) {
    UnloadScene(*scenes_->active_);
    scenes_->active_.reset();
  }
  // Templates never woke up: they go without hooks.
  templateStorage_->objects_.clear();
  templates_.clear();
  assets_.clear();
  prefs_.reset();
  current_ = nullptr;
}

Engine& Engine::Current() {
  if (!current_) throw InvalidOperationException("No engine is running.");
  return *current_;
}

PreferencesStore& Engine::Prefs() {
  if (!prefs_) prefs_ = std::make_unique<PreferencesStore>(app_.dataFolder / "preferences.db");
  return *prefs_;
}

void Engine::LogException(const Object* obj, const char* what, const char* message) {
  Log::Error(std::string("Exception in ") + what + " of '" + ObjectName(obj) + "' (" + TypeName(obj) +
             "): " + message);
}

// ---------------------------------------------------------------- the frame

void Engine::Frame(double unscaledDelta, double realDelta) {
  // A negative realDelta means the caller has no separate wall-clock value.
  if (realDelta < 0.0) realDelta = unscaledDelta;
  ++time_.frameCount;
  time_.unscaledDeltaTime = static_cast<float>(unscaledDelta);
  // The cap comes before the scale: a delta of 0.5 with a maximum of 0.1 and a scale of 2 gives
  // 0.2. The unscaled and real clocks still gain the full amount.
  time_.deltaTime = std::min(time_.unscaledDeltaTime, time_.maximumDeltaTime) * time_.timeScale;
  time_.unscaledTime += unscaledDelta;
  time_.realtime += realDelta;

  step_ = 1;
  ProcessEvents();
  step_ = 2;
  // Advanced after the events, so their handlers still read the previous frame's time.
  time_.time += time_.deltaTime;
  FixedSteps();
  step_ = 3;
  // Runs once, before the updates: a component that first becomes active during Update gets its
  // Start in the next frame.
  RunStarts();
  UpdateAll();
  step_ = 4;
  routines_.ResumeFrameWaits();
  step_ = 5;
  LateUpdateAll();
  step_ = 6;
  // Taken out before rendering, so a request made meanwhile waits for the next frame. The clear is
  // needed because a moved-from string has unspecified content.
  std::string capture = std::move(app_.pendingScreenshot);
  app_.pendingScreenshot.clear();
  if (renderer_ && (renderer_->WantsFrame() || !capture.empty())) {
    Guard(nullptr, "rendering", [&] { renderer_->RenderFrame(capture); });
  } else if (!capture.empty()) {
    Log::Warning("Screenshot '" + capture + "' skipped: nothing renders in this host.");
  }
  step_ = 7;
  routines_.SetInEndOfFrame(true);
  routines_.ResumeEndOfFrame();
  routines_.SetInEndOfFrame(false);
  step_ = 8;
  // Compaction comes last: destroys and scene loads leave empty slots, and indices may shift only
  // when no walk over the list is running.
  ProcessDestroys();
  scenes_->ApplyPendingLoad();
  CompactBehaviours();
  step_ = 0;
}

template <class F>
void Engine::ForEachRunnable(F&& call) {
  // Entries added during the walk (index n and on) wait for the next one; a
  // bit cleared by an earlier call is seen, as the word is read again.
  const size_t n = behaviours_.size();
  // Rounds up to whole words: 65 entries need 2.
  const size_t words = (n + 63) / 64;
  for (size_t w = 0; w < words; ++w) {
    uint64_t bits = runnable_[w];
    while (bits) {
      const unsigned bit = static_cast<unsigned>(std::countr_zero(bits));
      const size_t i = w * 64 + bit;
      // Bits come in ascending order, so the first one past n ends the word; it belongs to an
      // entry added during the walk.
      if (i >= n) break;
      // The call may grow the vectors, so runnable_[w] is indexed afresh afterwards. After bit 5
      // the mask keeps bits 6 to 63; bit 63 is handled apart because shifting a 64-bit value by 64
      // is undefined.
      call(behaviours_[i]);
      // Later entries of this word as they are now.
      bits = bit == 63 ? 0 : runnable_[w] & (~uint64_t{0} << (bit + 1));
    }
  }
}

void Engine::ProcessEvents() {
  input_.BeginFrame();
  // Events queued by a handler land in the other vector and wait for the next frame.
  eventsInFrame_.swap(events_);
  for (const PlatformEvent& e : eventsInFrame_) {
    switch (e.type) {
      case PlatformEvent::Type::TouchDown: input_.TouchDown(e.finger, e.position); break;
      case PlatformEvent::Type::TouchMove: input_.TouchMove(e.finger, e.position); break;
      case PlatformEvent::Type::TouchUp: input_.TouchUp(e.finger); break;
      case PlatformEvent::Type::KeyDown: input_.Key(e.key, true); break;
      case PlatformEvent::Type::KeyUp: input_.Key(e.key, false); break;
      case PlatformEvent::Type::Quit: app_.quitRequested = true; break;
      case PlatformEvent::Type::Resize:
        app_.screenWidth = e.width;
        app_.screenHeight = e.height;
        onResize_.Invoke(e.width, e.height);
        break;
      case PlatformEvent::Type::Focus:
      case PlatformEvent::Type::Pause: {
        const bool focus = e.type == PlatformEvent::Type::Focus;
        (focus ? app_.focused : app_.paused) = e.flag;
        // The count is fixed up front, so components a hook adds miss this event; indexing
        // survives growth of the vector.
        const size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i) {
          Behaviour* b = behaviours_[i];
          if (!b || !b->notified_ || !b->IsAlive()) continue;
          if (focus)
            Guard(b, "OnApplicationFocus", [&] { b->OnApplicationFocus(e.flag); });
          else
            Guard(b, "OnApplicationPause", [&] { b->OnApplicationPause(e.flag); });
        }
        break;
      }
    }
  }
  eventsInFrame_.clear();
}

void Engine::FixedSteps() {
  time_.fixedAccumulator += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  // With a step of 0.02 and a delta of 0.05, two steps run and 0.01 is carried over. The small
  // tolerance lets a sum that rounding left just under a step still count. The loop ends only by
  // subtraction, so the step must be positive.
  while (time_.fixedAccumulator + 1e-9 >= step) {
    time_.fixedAccumulator -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    ForEachRunnable([this](Behaviour* b) { Guard(b, "FixedUpdate", [&] { b->FixedUpdate(); }); });
    // After the FixedUpdate hooks, so physics sees what they changed in the same step.
    if (physics_) Guard(nullptr, "the physics step", [&] { physics_->FixedStep(time_.fixedDeltaTime); });
    time_.inFixedStep = false;
  }
}

void Engine::RunStarts() {
  // Start hooks may activate further components; these queue in pendingStart_ and are started by
  // another round of this loop.
  while (!pendingStart_.empty()) {
    startBatch_.swap(pendingStart_);
    for (Behaviour* b : startBatch_) {
      if (!b) continue;  // released while it waited
      // Cleared even when Start is not run: a component disabled while waiting is queued again by
      // Refresh when next enabled.
      b->startQueued_ = false;
      if (b->notified_ && !b->started_ && b->IsAlive()) {
        // Set before the hook, so a throwing Start is not repeated.
        b->started_ = true;
        SetRunnable(b);
        Guard(b, "Start", [&] { b->Start(); });
      }
    }
    startBatch_.clear();
  }
}

void Engine::UpdateAll() {
  ForEachRunnable([this](Behaviour* b) { Guard(b, "Update", [&] { b->Update(); }); });
}

void Engine::LateUpdateAll() {
  ForEachRunnable([this](Behaviour* b) { Guard(b, "LateUpdate", [&] { b->LateUpdate(); }); });
}

// ---------------------------------------------------------------- lifecycle

std::vector<GameObject*>& Engine::Scratch() {
  auto& lists = ScratchLists();
  if (scratchDepth_ == lists.size()) lists.emplace_back();
  auto& list = lists[scratchDepth_++];
  list.clear();
  return list;
}

// Calls must pair with Scratch in stack order. The list keeps its capacity for the next pass at
// that depth.
void Engine::ReleaseScratch() { --scratchDepth_; }

void Engine::CollectSubtree(GameObject* root, std::vector<GameObject*>& out) {
  // Parents are listed before their children; DestroyNow relies on this when it walks the list
  // backwards.
  out.push_back(root);
  for (Transform* child : root->transform_.children_) CollectSubtree(child->gameObject(), out);
}

void Engine::Refresh(Behaviour* b) {
  GameObject* go = b->gameObject_;
  // Objects under construction are caught up by EndConstruction; templates and dead components get
  // no hooks here.
  if (!go || go->constructing_ || go->IsTemplate() || !b->IsAlive()) return;
  if (go->activeInHierarchy_ && !b->awoken_) {
    // Set first, so a nested Refresh, as when Awake calls SetEnabled, does not run Awake again.
    b->awoken_ = true;
    Guard(b, "Awake", [&] { b->Awake(); });
    if (!b->IsAlive()) return;
  }
  // Computed after Awake, which may have disabled the component: then want is false and OnEnable
  // is skipped.
  const bool want = go->activeInHierarchy_ && b->enabled_;
  if (want && !b->notified_) {
    // Set before the hook: if OnEnable disables its own component, the nested Refresh sees true
    // and runs the matching OnDisable.
    b->notified_ = true;
    SetRunnable(b);
    if (!b->started_ && !b->startQueued_) {
      b->startQueued_ = true;
      // Remembers the slot so that Unregister can null it without a search.
      b->startIndex_ = pendingStart_.size();
      pendingStart_.push_back(b);
    }
    Guard(b, "OnEnable", [&] { b->OnEnable(); });
  } else if (!want && b->notified_) {
    b->notified_ = false;
    SetRunnable(b);
    Guard(b, "OnDisable", [&] { b->OnDisable(); });
  }
}

void Engine::OnObjectCreated(GameObject* go) {
  // Inside a Construction scope hooks are held back until it ends; outside one, attaching a
  // component to an active object wakes it at once.
  if (constructionDepth_ > 0) {
    go->constructing_ = true;
    constructed_.push_back(go);
  }
}

void Engine::OnComponentAttached(Component* c) {
  auto* b = c->AsBehaviour();
  if (!b) return;
  GameObject* go = c->gameObject_;
  // Template components stay out of the update list.
  if (!go->IsTemplate()) {
    b->registered_ = true;
    b->updateIndex_ = behaviours_.size();
    behaviours_.push_back(b);
    // One word serves 64 components. The list grows by one at a time, so one new word is enough:
    // the 65th component adds the second.
    if (runnable_.size() * 64 < behaviours_.size()) runnable_.push_back(0);
  }
  Refresh(b);
}

void Engine::OnEnabledChanged(Behaviour* b) { Refresh(b); }

void Engine::OnActiveInHierarchyChanged(GameObject* root) {
  auto& list = Scratch();
  // The subtree is copied first because hooks may change the hierarchy during the walk.
  CollectSubtree(root, list);
  for (GameObject* go : list) {
    if (!detail::Exists(go->Id())) continue;
    const bool inactive = !go->activeInHierarchy_;
    for (size_t i = 0; i < go->components_.size(); ++i) {
      auto* b = go->components_[i]->AsBehaviour();
      if (!b) continue;
      // Deactivating an object ends its routines; merely disabling a component goes through
      // OnEnabledChanged, which leaves them running.
      if (inactive) routines_.StopAll(b);
      Refresh(b);
    }
  }
  ReleaseScratch();
}

Engine::Construction::Construction() { ++Engine::Current().constructionDepth_; }
Engine::Construction::~Construction() { Engine::Current().EndConstruction(); }

void Engine::EndConstruction() {
  // Scopes nest; only the end of the outermost one wakes the objects.
  if (--constructionDepth_ > 0) return;
  auto& built = Scratch();
  // The swap leaves constructed_ empty, so a scope opened by a hook below collects its own
  // objects.
  built.swap(constructed_);
  auto& tops = Scratch();
  for (GameObject* go : built) {
    Transform* parent = go->transform_.parent_;
    // A top has no parent, or one that was not built in this scope. The others are reached through
    // their top.
    if (!parent || !parent->gameObject()->constructing_) tops.push_back(go);
  }
  // After the search for tops, which reads these flags, and before any hook, since Refresh skips
  // objects still marked.
  for (GameObject* go : built) go->constructing_ = false;
  for (GameObject* top : tops) {
    if (detail::Exists(top->Id()) && top->activeInHierarchy_) OnActiveInHierarchyChanged(top);
  }
  ReleaseScratch();
  ReleaseScratch();
}

GameObject* Engine::RegisterTemplate(std::string folder, std::string name, TemplateBuilder builder) {
  auto info = std::make_unique<TemplateInfo>();
  info->folder = std::move(folder);
  info->name = name;
  info->builder = std::move(builder);
  {
    // Keeps the prototype and whatever the builder creates marked as under construction while the
    // builder runs.
    Construction build;
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), templateStorage_.get()));
    GameObject* proto = owned.get();
    templateStorage_->objects_.push_back(std::move(owned));
    OnObjectCreated(proto);
    // The info lives on the heap, so this pointer stays valid when its owner moves into
    // templates_.
    proto->template_ = info.get();
    info->prototype = proto;
    info->builder(*proto);
  }
  templates_.push_back(std::move(info));
  return templates_.back()->prototype;
}

// ---------------------------------------------------------------- destruction

void Engine::ScheduleDestroy(GameObject* go) {
  // A repeated request for the same root is dropped. A child may still be queued separately;
  // ProcessDestroys skips it if it went with its parent.
  if (go->destroyScheduled_) return;
  auto& list = Scratch();
  CollectSubtree(go, list);
  for (GameObject* obj : list) {
    obj->MarkDead();
    obj->transform_.MarkDead();
    for (auto& c : obj->components_) {
      c->MarkDead();
      if (auto* b = c->AsBehaviour()) {
        // Recomputed after MarkDead, so the component drops out of an update walk already under
        // way.
        SetRunnable(b);
        routines_.StopAll(b);
      }
    }
  }
  ReleaseScratch();
  go->destroyScheduled_ = true;
  // The id is kept beside the pointer so that existence can be checked before the pointer is used.
  destroyObjects_.push_back({go->Id(), go});
}

void Engine::ScheduleDestroy(Component* c) {
  c->MarkDead();
  if (auto* b = c->AsBehaviour()) {
    SetRunnable(b);
    routines_.StopAll(b);
  }
  destroyComponents_.push_back({c->Id(), c});
}

void Engine::Unregister(Behaviour* b) {
  if (b->registered_) {
    // Nulled, not erased: the other components keep their updateIndex_ and a running walk stays
    // valid until CompactBehaviours closes the gaps.
    behaviours_[b->updateIndex_] = nullptr;
    SetBit(b->updateIndex_, false);
    b->registered_ = false;
    behavioursDirty_ = true;
  }
  if (b->startQueued_) {
    // Nulled in place: releasing many objects that never started stays linear.
    pendingStart_[b->startIndex_] = nullptr;
    b->startQueued_ = false;
  }
}

void Engine::ProcessDestroys() {
  auto& components = destroyComponentsBatch_;
  auto& objects = destroyObjectsBatch_;
  // Hooks run here may destroy more; those requests fill the queues again and get another round.
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    components.swap(destroyComponents_);
    for (auto [id, c] : components) {
      // Also covers a component queued twice: the first entry deletes it, the second finds no such
      // id.
      if (!detail::Exists(id)) continue;
      GameObject* go = c->gameObject_;
      if (auto* b = c->AsBehaviour()) {
        if (b->notified_) {
          b->notified_ = false;
          Guard(b, "OnDisable", [&] { b->OnDisable(); });
        }
        if (b->awoken_) Guard(b, "OnDestroy", [&] { b->OnDestroy(); });
        // Stops routines the two hooks may have started. Unregister must follow before the erase
        // frees the component, or the lists would keep a dangling pointer.
        routines_.StopAll(b);
        Unregister(b);
      }
      auto& owned = go->components_;
      owned.erase(std::remove_if(owned.begin(), owned.end(), [c](const auto& p) { return p.get() == c; }),
                  owned.end());
    }
    components.clear();
    objects.swap(destroyObjects_);
    for (auto [id, go] : objects) {
      if (detail::Exists(id)) DestroyNow(go);
    }
    objects.clear();
  }
}

void Engine::DestroyNow(GameObject* root) {
  auto& list = Scratch();
  CollectSubtree(root, list);
  // The whole subtree gets its hooks before anything in it is deleted, so a hook can still reach
  // parents and children.
  for (GameObject* go : list) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
      auto* b = go->components_[i]->AsBehaviour();
      if (!b) continue;
      if (b->notified_) {
        b->notified_ = false;
        Guard(b, "OnDisable", [&] { b->OnDisable(); });
      }
      if (b->awoken_) {
        b->awoken_ = false;
        Guard(b, "OnDestroy", [&] { b->OnDestroy(); });
      }
      routines_.StopAll(b);
    }
  }
  // Children go before their parents; nothing keeps a pointer to a deleted one.
  for (size_t i = list.size(); i-- > 0;) {
    GameObject* go = list[i];
    for (auto& c : go->components_)
      if (auto* b = c->AsBehaviour()) Unregister(b);
    // Listed children normally removed themselves earlier in this backward walk; one that a hook
    // attached later is still here and becomes a root.
    for (Transform* child : go->transform_.children_) child->parent_ = nullptr;
    go->transform_.children_.clear();
    if (Transform* parent = go->transform_.parent_) {
      auto& siblings = parent->children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), &go->transform_), siblings.end());
      go->transform_.parent_ = nullptr;
    }
    auto& objects = go->scene_->objects_;
    auto it = std::find_if(objects.begin(), objects.end(), [go](const auto& p) { return p.get() == go; });
    if (it != objects.end()) objects.erase(it);  // deletes the object
  }
  ReleaseScratch();
}

void Engine::UnloadScene(Scene& scene) {
  std::vector<GameObject*> roots;
  scene.GetRootObjects(roots);
  for (GameObject* go : roots) Object::Destroy(go);
  ProcessDestroys();
  scene.running_ = false;
  // Objects a hook made during the unload; a few rounds settle any sane game.
  for (int round = 0; round < 16 && !scene.objects_.empty(); ++round) {
    roots.clear();
    scene.GetRootObjects(roots);
    for (GameObject* go : roots) Object::Destroy(go);
    ProcessDestroys();
  }
  // Sixteen rounds were not enough. The rest go without hooks, but are unregistered first so the
  // engine's lists hold no pointers to them.
  if (!scene.objects_.empty()) {
    Log::Error("Scene '" + scene.Name() + "' kept making objects while unloading; they are dropped.");
    for (auto& go : scene.objects_)
      for (auto& c : go->components_)
        if (auto* b = c->AsBehaviour()) Unregister(b);
    scene.objects_.clear();
  }
  CompactBehaviours();
}

void Engine::CompactBehaviours() {
  if (!behavioursDirty_) return;
  size_t w = 0;
  for (size_t r = 0; r < behaviours_.size(); ++r) {
    if (Behaviour* b = behaviours_[r]) {
      // The write index w stays at or below the read index, so no unread entry is overwritten: A,
      // null, B becomes A, B with B moved from index 2 to 1.
      b->updateIndex_ = w;
      SetBit(w, Bit(r));
      behaviours_[w++] = b;
    }
  }
  behaviours_.resize(w);
  runnable_.resize((w + 63) / 64);
  // Clears stale bits past the end, which a component registered later would inherit. With w = 70
  // the last word keeps its low 6 bits. A multiple of 64 needs no mask, and for 0 there is no last
  // word.
  if (w % 64) runnable_.back() &= (uint64_t{1} << (w % 64)) - 1;
  behavioursDirty_ = false;
}

void Engine::SendTrigger(GameObject* go, Collider2D* other, bool enter) {
  if (Object::IsNull(go)) return;
  for (size_t i = 0; i < go->components_.size(); ++i) {
    auto* b = go->components_[i]->AsBehaviour();
    // Tests awoken_ and not notified_, so disabled components are told too. Liveness is checked
    // per component because an earlier hook may have destroyed the object.
    if (!b || !b->awoken_ || !b->IsAlive()) continue;
    if (enter)
      Guard(b, "OnTriggerEnter2D", [&] { b->OnTriggerEnter2D(other); });
    else
      Guard(b, "OnTriggerExit2D", [&] { b->OnTriggerExit2D(other); });
  }
}

}  // namespace platform
