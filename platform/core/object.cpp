/*
 * Gives each Object a slot in one shared registry and answers whether an ObjectId still names a
 * live object. Construction reuses a freed slot or appends one, MarkDead clears only the alive
 * flag, and the destructor changes the generation and frees the slot. The registry takes no lock.
 */
#include "platform/core/object.h"

#include <vector>

namespace platform {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
  bool alive = false;
};

// Slot 0 stays unused so that index 0 never resolves.
struct Registry {
  std::vector<Slot> slots{1};
  std::vector<uint32_t> free;
};

// Built on first use, so an Object constructed during static initialization already finds it
// ready.
Registry& Table() {
  static Registry registry;
  return registry;
}

}  // namespace

namespace detail {
bool IsLive(ObjectId id) {
  const Registry& r = Table();
  if (id.index == 0 || id.index >= r.slots.size()) return false;
  const Slot& s = r.slots[id.index];
  return s.generation == id.generation && s.alive;
}

bool Exists(ObjectId id) {
  const Registry& r = Table();
  if (id.index == 0 || id.index >= r.slots.size()) return false;
  return r.slots[id.index].generation == id.generation;
}

void ThrowMissing(const std::type_info& type, bool assigned) {
  std::string name = type.name();
  if (assigned) {
    throw MissingReferenceException("The object of type '" + name +
                                    "' has been destroyed but you are still trying to access it.");
  }
  throw MissingReferenceException("The variable of type '" + name + "' has not been assigned.");
}
}  // namespace detail

Object::Object(std::string name) : name_(std::move(name)) {
  Registry& r = Table();
  uint32_t index;
  if (!r.free.empty()) {
    // The most recently freed slot is reused first, with the generation its last destructor left
    // there.
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.emplace_back();
  }
  Slot& s = r.slots[index];
  s.object = this;
  s.alive = true;
  id_ = {index, s.generation};
}

Object::~Object() {
  Registry& r = Table();
  Slot& s = r.slots[id_.index];
  s.object = nullptr;
  s.alive = false;
  // A new generation makes every Ref to this slot stale for good.
  if (++s.generation == 0) s.generation = 1;
  r.free.push_back(id_.index);
}

bool Object::IsAlive() const { return detail::IsLive(id_); }

// The generation stays, so Exists still holds for this id until the destructor runs.
void Object::MarkDead() { Table().slots[id_.index].alive = false; }

void Object::Destroy(Object* obj) {
  if (IsNull(obj)) return;
  obj->OnDestroyRequested();
}

}  // namespace platform
