#pragma once
// The effects pool: released effects wait in a list and Obtain picks the
// first one made from the asked template, else makes a new copy.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/effects/visual_fx.h"

namespace Halvorn {

class VFXFactory {
 public:
  VisualFX* Create(platform::Transform* parent, const VisualFX* tmpl) const;
};

class VFXPool : public platform::Behaviour {
 public:
  static constexpr std::string_view VFX_FOLDER = "Art/VFX/Prefabs";

  // Destroys every waiting effect's object and empties the list.
  void Clear();
  VisualFX* Obtain(std::string_view objectName);
  void Release(VisualFX* obj);

  size_t WaitingCount() const { return _pool.size(); }

 protected:
  void Awake() override { LoadVsualFXFromFolder(); }

 private:
  void LoadVsualFXFromFolder();
  VisualFX* InstantiateVFX(std::string_view name);

  std::vector<VisualFX*> _pool;
  std::map<std::string, VisualFX*, std::less<>> referenceMap;
  VFXFactory factory;
  std::string nameBuffer;
  std::string itemNameBuffer;
};

}  // namespace Halvorn
