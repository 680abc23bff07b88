/*
 * Keeps one template per name in referenceMap and hands out copies of them. Obtain and Release
 * both clean the object's name down to its template name, which is the sole link between a copy
 * and its template, so an effect must keep its name while it is out. An obtained effect leaves the
 * list until Release puts it back.
 */
#include "game/effects/vfx_pool.h"

#include "game/pools/template_pool.h"

namespace Halvorn {

VisualFX* VFXFactory::Create(platform::Transform* parent, const VisualFX* tmpl) const {
  return pools::CopyTemplate(parent, tmpl);
}

void VFXPool::LoadVsualFXFromFolder() { pools::LoadFromFolder<VisualFX>(VFX_FOLDER, HEALTH_BAR_TAIL, referenceMap); }

VisualFX* VFXPool::InstantiateVFX(std::string_view name) {
  return factory.Create(transform(), referenceMap.find(name)->second);
}

void VFXPool::Clear() {
  for (VisualFX* fx : _pool) platform::Object::Destroy(fx->gameObject());
  _pool.clear();
}

VisualFX* VFXPool::Obtain(std::string_view objectName) {
  std::string_view name = pools::CleanNameInto(objectName, nameBuffer);
  if (referenceMap.find(name) == referenceMap.end()) pools::ThrowUnsupported(std::string(name), typeid(VisualFX));
  for (auto it = _pool.begin(); it != _pool.end(); ++it) {
    // A second buffer is used here because `name` may still view nameBuffer.
    if (pools::CleanNameInto((*it)->gameObject()->Name(), itemNameBuffer) == name) {
      VisualFX* fx = *it;
      _pool.erase(it);
      fx->gameObject()->SetActive(true);
      return fx;
    }
  }
  // The check above guarantees that the lookup in InstantiateVFX finds an entry.
  return InstantiateVFX(name);
}

void VFXPool::Release(VisualFX* obj) {
  if (platform::Object::IsNull(obj) || platform::Object::IsNull(obj->gameObject()))
    throw platform::ArgumentNullException("obj");
  std::string_view name = pools::CleanNameInto(obj->gameObject()->Name(), nameBuffer);
  if (referenceMap.find(name) == referenceMap.end()) pools::ThrowUnsupported(std::string(name), typeid(VisualFX));
  obj->gameObject()->SetActive(false);
  _pool.push_back(obj);
}

}  // namespace Halvorn
