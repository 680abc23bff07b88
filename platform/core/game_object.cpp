/*
 * Creates scene objects, attaches components and spreads active-state changes down the hierarchy.
 * The scene owns the object, while transforms link parent and child by plain pointers. Creation,
 * attachment, activation and destroy requests are handed to the current engine once the object's
 * own state is set, so an Engine must exist first.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace platform {

GameObject::GameObject(std::string name, Scene* scene) : Object(std::move(name)), scene_(scene) {
  transform_.gameObject_ = this;
  transform_.SetName(Name());
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  Engine& engine = Engine::Current();
  Scene* scene = parent ? parent->gameObject()->scene_ : Scene::Active();
  if (!scene) throw InvalidOperationException("No scene is loaded to create '" + name + "' in.");
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
  GameObject* go = owned.get();
  scene->objects_.push_back(std::move(owned));
  if (parent) {
    go->transform_.parent_ = parent;
    parent->children_.push_back(&go->transform_);
  }
  // A root follows whether its scene is running; a child copies its parent's state, as its own
  // activeSelf_ starts true.
  go->activeInHierarchy_ = parent ? parent->gameObject()->activeInHierarchy_ : scene->running_;
  engine.OnObjectCreated(go);
  return go;
}

// Having template_ set is not enough: only the object its prototype points to counts.
bool GameObject::IsTemplate() const { return template_ && template_->prototype == this; }

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  Engine::Current().OnComponentAttached(c);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A template just records activeSelf_; its hierarchy flag stays unchanged and the engine hears
  // nothing.
  if (IsTemplate()) return;
  Transform* parent = transform_.parent_;
  const bool parentActive = parent ? parent->gameObject()->activeInHierarchy_ : (scene_ && scene_->running_);
  const bool now = active && parentActive;
  // Under an inactive parent the effective state is false either way, so there is nothing to
  // spread.
  if (now == activeInHierarchy_) return;
  // Flags first, for the whole subtree, so hooks see a consistent hierarchy.
  struct Walk {
    static void Apply(GameObject* go, bool parentActive) {
      // A child whose activeSelf_ is false stays inactive, with its whole subtree, when an
      // ancestor is switched on.
      go->activeInHierarchy_ = go->activeSelf_ && parentActive;
      for (Transform* child : go->transform_.children_) Apply(child->gameObject(), go->activeInHierarchy_);
    }
  };
  Walk::Apply(this, parentActive);
  Engine::Current().OnActiveInHierarchyChanged(this);
}

void GameObject::OnDestroyRequested() { Engine::Current().ScheduleDestroy(this); }

}  // namespace platform
