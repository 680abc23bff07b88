#pragma once
// The pools that recycle everything made from templates: enemies, bosses,
// coins, projectiles, HUD labels. Each concrete pool binds one item type, one
// resource folder and one factory operation.
//
// On creation a pool loads every template of its folder into a map keyed by
// the template's name. Obtain(name) hands out the oldest released item,
// whatever template it came from (one FIFO queue per pool), or makes a new
// copy under the pool's object when none waits; Release(item) deactivates it
// and queues it. Names are compared with every "(Clone)" removed, so a
// template and its copies share one key.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/pools/ring_queue.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"

namespace Halvorn {

namespace pools {
// The name with every "(Clone)" removed.
std::string CleanName(std::string_view name);
// The same without allocating once `buffer` has grown: the result views the
// name itself when there is nothing to remove, else the buffer.
std::string_view CleanNameInto(std::string_view name, std::string& buffer);
// "Halvorn.Enemy" for Halvorn::Enemy: the item type's full name as reports show it.
std::string FullTypeName(const std::type_info& type);
[[noreturn]] void ThrowUnsupported(const std::string& cleanName, const std::type_info& itemType);
[[noreturn]] void ThrowDuplicate(const std::string& name, std::string_view messageTail);

// Loads the templates of `folder` that carry a T into `map`, in the order the
// engine returns them; a second template of the same name stops the loading
// with "There is more then one '<name><tail>".
template <class T>
void LoadFromFolder(std::string_view folder, std::string_view messageTail, std::map<std::string, T*, std::less<>>& map) {
  for (platform::GameObject* tmpl : platform::Resources::LoadAll(folder)) {
    T* item = tmpl->GetComponent<T>();
    if (!item) continue;
    if (map.find(tmpl->Name()) != map.end()) ThrowDuplicate(tmpl->Name(), messageTail);
    map.emplace(tmpl->Name(), item);
  }
}

// The factories' shared step: a copy of the template as a child of `parent`,
// parented there again, active, returned as its T.
template <class T>
T* CopyTemplate(platform::Transform* parent, const T* tmpl) {
  T* copy = platform::Instantiate(tmpl, parent);
  copy->transform()->SetParent(parent);
  copy->gameObject()->SetActive(true);
  return copy;
}
}  // namespace pools

template <class T>
class TemplatePool : public platform::Behaviour {
 public:
  using ReferenceMapType = std::map<std::string, T*, std::less<>>;

  // Destroys the objects of every waiting item and empties the queue.
  void Clear() {
    while (!_pool.Empty()) platform::Object::Destroy(_pool.Pop()->gameObject());
  }

  T* Obtain(std::string_view objectName) {
    std::string_view name = pools::CleanNameInto(objectName, nameBuffer);
    auto it = referenceMap.find(name);
    if (it == referenceMap.end()) pools::ThrowUnsupported(std::string(name), typeid(T));
    if (_pool.Empty()) return Instantiate(it->second);
    T* item = _pool.Pop();
    item->gameObject()->SetActive(true);
    return item;
  }

  // No check against releasing the same item twice.
  void Release(T* obj) {
    if (platform::Object::IsNull(obj) || platform::Object::IsNull(obj->gameObject()))
      throw platform::ArgumentNullException("obj");
    std::string_view name = pools::CleanNameInto(obj->gameObject()->Name(), nameBuffer);
    if (referenceMap.find(name) == referenceMap.end()) pools::ThrowUnsupported(std::string(name), typeid(T));
    obj->gameObject()->SetActive(false);
    _pool.Push(obj);
  }

  size_t WaitingCount() const { return _pool.Count(); }

 protected:
  const ReferenceMapType& ReferenceMap() const { return referenceMap; }

  // The resource folder and the tail of the duplicate-name message.
  virtual std::string_view Folder() const = 0;
  virtual std::string_view DuplicateTail() const = 0;
  // The factory operation of the concrete pool, for the template `tmpl`.
  virtual T* Create(platform::Transform* parent, T* tmpl) = 0;

  void Awake() override { referenceMap = CreateReferenceMap(); }

  ReferenceMapType CreateReferenceMap() {
    ReferenceMapType map;
    pools::LoadFromFolder<T>(Folder(), DuplicateTail(), map);
    return map;
  }

 private:
  T* Instantiate(T* tmpl) { return Create(transform(), tmpl); }

  RingQueue<T*> _pool;
  ReferenceMapType referenceMap;
  std::string nameBuffer;
};

// Makes `count` items of the template `name` ready in `pool` (obtained, then
// all released), so that play does not grow the pool: a scene does this
// before its first frame for the most items it will have out at once.
template <class Pool>
void Prewarm(Pool& pool, std::string_view name, int count) {
  using Item = decltype(pool.Obtain(name));
  std::vector<Item> items;
  items.reserve(static_cast<size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) items.push_back(pool.Obtain(name));
  for (Item item : items) pool.Release(item);
}

// The three families the game's pools come in; they differ only in names.
inline constexpr std::string_view PREFAB_TAIL = "' prefab in the folder";
inline constexpr std::string_view HEALTH_BAR_TAIL = "' prefab of health bar in the folder";

}  // namespace Halvorn
