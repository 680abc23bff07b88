#pragma once
// Resources: template folders (such as "Enemies/Common") holding named
// templates registered by the game's content code, and Instantiate.
//
// A template is a scene object built once by its builder into the engine's
// template storage, where it never becomes active and runs no hooks; it can
// be inspected (GetComponent) like any object. A copy is a new scene object
// named after the template with "(Clone)" appended, built by the same builder
// (no deep copying), parented where asked, then activated.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"

namespace platform {

using TemplateBuilder = std::function<void(GameObject&)>;

struct TemplateInfo {
  std::string folder;
  std::string name;
  TemplateBuilder builder;
  GameObject* prototype = nullptr;
};

class Resources {
 public:
  // Adds a template to a folder; templates keep their registration order.
  // Two templates may share a name (the pools detect that).
  static GameObject* Register(std::string folder, std::string name, TemplateBuilder builder);

  // Every template of the folder, in registration order.
  static std::vector<GameObject*> LoadAll(std::string_view folder);
  template <class T>
  static std::vector<T*> LoadAll(std::string_view folder) {
    std::vector<T*> out;
    for (GameObject* go : LoadAll(folder))
      if (T* t = go->GetComponent<T>()) out.push_back(t);
    return out;
  }
  static GameObject* Load(std::string_view folder, std::string_view name);
};

// Builds a copy of a template (or of an object that was itself built from
// one) under `parent`. Throws InvalidOperationException for other objects and
// ArgumentNullException("original") for null.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);

template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr) {
  if (!original) throw ArgumentNullException("original");
  GameObject* copy = Instantiate(original->gameObject(), parent);
  return copy->template GetComponent<T>();
}

}  // namespace platform
