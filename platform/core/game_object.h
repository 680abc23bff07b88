#pragma once
// GameObject: a scene object with a name, a tag, an active flag, a Transform,
// components in order and (through the Transform) children in order.
//
// Scene objects belong to their scene. GameObject::Create makes one in the
// active scene; while a scene or a template copy is being built (see
// Engine::Construction) no hooks run, and the whole build is activated at its
// end, top-down, so that builders can set fields before Awake.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace platform {

class Scene;
struct TemplateInfo;

class GameObject final : public Object {
 public:
  // A new scene object in the active scene, at the root or under `parent`
  // (in the parent's scene).
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  ~GameObject() override;

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }

  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // Collision layer, 0 to 31: the physics world decides which layers' solid
  // shapes meet. New objects are on layer 0.
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Scene* GetScene() const { return scene_; }
  // A template of a resource folder: never active, never runs hooks.
  bool IsTemplate() const;
  const TemplateInfo* Template() const { return template_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // This object first, then its children depth-first in order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children_)
      if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return;
    GetComponents<T>(out);
    for (Transform* child : transform_.children_)
      child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then each parent up to the root.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->transform_.parent_ ? go->transform_.parent_->gameObject() : nullptr)
      if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
  }

  size_t ComponentCount() const { return components_.size(); }
  Component* ComponentAt(size_t i) const { return components_[i].get(); }

 protected:
  void OnDestroyRequested() override;

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend GameObject* Instantiate(const GameObject* original, Transform* parent);
  GameObject(std::string name, Scene* scene);
  void Attach(std::unique_ptr<Component> component);

  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  Scene* scene_ = nullptr;
  const TemplateInfo* template_ = nullptr;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool constructing_ = false;
  bool destroyScheduled_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace platform
