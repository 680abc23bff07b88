#pragma once
// Object: the base of scene objects, components and data assets. Ref<T>: a
// checked reference that reads null once its object is destroyed.
//
// Every object holds a slot in a process-wide table: an index and a
// generation. A Ref stores both; it resolves only while the slot still has
// that generation and the object has not been destroyed. Destroy() marks the
// object dead at once (Refs read null from then on); the memory goes at the
// end of the frame, when the owner deletes it.

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/errors.h"

namespace platform {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never a live generation: ObjectId{} is null
  constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  explicit Object(std::string name = {});
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  ObjectId Id() const { return id_; }
  // False once Destroy() was called on this object (or an owner of it).
  bool IsAlive() const;

  // Deferred destruction: the object reads as dead at once and is released at
  // the end of the frame. Null and already destroyed objects are ignored.
  static void Destroy(Object* obj);
  // The engine's null test: null pointers and destroyed objects are "null".
  static bool IsNull(const Object* obj) { return obj == nullptr || !obj->IsAlive(); }

 protected:
  // Called by Destroy() on a live object. The default marks it dead; scene
  // objects and components also hand themselves to the engine for release.
  virtual void OnDestroyRequested() { MarkDead(); }
  void MarkDead();

 private:
  friend class Engine;
  std::string name_;
  ObjectId id_;
};

namespace detail {
bool IsLive(ObjectId id);
// The object with this id has not been deleted yet (it may be destroyed).
bool Exists(ObjectId id);
[[noreturn]] void ThrowMissing(const std::type_info& type, bool assigned);
}  // namespace detail

// A reference to an object that may die. Compares equal to null once the
// object is destroyed; `->` on such a reference throws MissingReferenceException,
// which the engine logs at the hook that made the call.
template <class T>
class Ref {
 public:
  constexpr Ref() = default;
  constexpr Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* ptr) : ptr_(ptr), id_(ptr ? static_cast<const Object*>(ptr)->Id() : ObjectId{}) {}  // NOLINT
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}  // NOLINT

  // The object, or nullptr when unassigned or destroyed.
  T* Get() const { return (ptr_ && detail::IsLive(id_)) ? ptr_ : nullptr; }
  T* operator->() const {
    T* p = Get();
    if (!p) detail::ThrowMissing(typeid(T), ptr_ != nullptr);
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  // True when something was assigned, even if it has died since.
  bool IsAssigned() const { return ptr_ != nullptr; }

  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* other) const { return Get() == other; }
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return Get() == other.Get();
  }

 private:
  T* ptr_ = nullptr;
  ObjectId id_;
};

// The engine's shared data asset type: event assets, counters, entities and
// settings derive from it. Owned by the engine's asset registry for the run.
class DataAsset : public Object {
 public:
  using Object::Object;
};

}  // namespace platform
