#pragma once
// Component and Behaviour: what game code is made of.
//
// Hooks, called by the engine (never by game code):
//   Awake        once, the first time the object is active in the hierarchy
//                (also when the component itself is disabled)
//   OnEnable     each time the component becomes active-and-enabled
//   OnDisable    each time it stops being so (also before OnDestroy)
//   Start        once, before the component's first Update
//   Update, LateUpdate, FixedUpdate   while active-and-enabled and started
//   OnTriggerEnter2D/Exit2D           to every awake component of both objects,
//                                     enabled or not, as mainstream engines do
//   OnApplicationFocus/Pause          to every active-and-enabled component
//   OnDestroy    at the end of the frame the object is destroyed in, if Awake ran
// An exception escaping a hook is logged with the object's name; the engine
// goes on with the next component.

#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace platform {

class GameObject;
class Transform;
class Collider2D;
class Engine;

class Component : public Object {
 public:
  // Lower-case like the properties of mainstream engines: the PascalCase names
  // are taken by the types.
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;

  const std::string& Tag() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // This component as a Behaviour, or null: the engine asks on every pass.
  Behaviour* AsBehaviour() const { return asBehaviour_; }

 protected:
  Component() = default;
  void OnDestroyRequested() override;

 private:
  friend class GameObject;
  friend class Engine;
  friend class Behaviour;
  GameObject* gameObject_ = nullptr;
  Behaviour* asBehaviour_ = nullptr;
};

class Behaviour : public Component {
 public:
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object that is active in the hierarchy, and its OnEnable ran.
  bool IsActiveAndEnabled() const { return notified_; }

  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

 protected:
  Behaviour() { asBehaviour_ = this; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
  virtual void OnApplicationFocus(bool /*focus*/) {}
  virtual void OnApplicationPause(bool /*pause*/) {}
  virtual void OnDestroy() {}

 private:
  friend class Engine;
  friend class RoutineScheduler;
  bool enabled_ = true;
  bool awoken_ = false;
  bool notified_ = false;  // OnEnable ran without a matching OnDisable
  bool started_ = false;
  bool startQueued_ = false;
  bool registered_ = false;  // in the engine's update list
  int routineCount_ = 0;
  size_t updateIndex_ = 0;
  size_t startIndex_ = 0;  // in the engine's pending-start list while startQueued_
};

}  // namespace platform
