/*
 * Holds the registered scene builders and swaps the one active scene. LoadScene only notes the
 * wanted entry, and ApplyPendingLoad later passes it to Load, which unloads the old scene before
 * building the new one; LoadNow goes to Load directly. The pending request points into entries_,
 * so scenes must be registered before a load is requested.
 */
#include "platform/core/scene.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace platform {

void Scene::GetRootObjects(std::vector<GameObject*>& out) const {
  for (const auto& go : objects_)
    if (!go->transform()->Parent()) out.push_back(go.get());
}

// Null without an engine or a loaded scene; the Find templates in the header then find nothing.
Scene* Scene::Active() {
  Engine* e = Engine::TryCurrent();
  return e ? e->Scenes().Current() : nullptr;
}

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
  entries_.push_back({buildIndex, std::move(name), std::move(builder)});
}

// With duplicate build indices, the entry registered first wins.
const SceneManager::Entry* SceneManager::Find(int buildIndex) const {
  for (const Entry& e : entries_)
    if (e.buildIndex == buildIndex) return &e;
  return nullptr;
}

const SceneManager::Entry* SceneManager::Find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

bool SceneManager::HasScene(int buildIndex) const { return Find(buildIndex) != nullptr; }
bool SceneManager::HasScene(std::string_view name) const { return Find(name) != nullptr; }

void SceneManager::LoadScene(int buildIndex) {
  SceneManager& m = Engine::Current().Scenes();
  const Entry* e = m.Find(buildIndex);
  if (!e) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it has not been registered.");
    return;
  }
  m.Request(e);
}

void SceneManager::LoadScene(std::string_view name) {
  SceneManager& m = Engine::Current().Scenes();
  const Entry* e = m.Find(name);
  if (!e) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered.");
    return;
  }
  m.Request(e);
}

Scene* SceneManager::GetActiveScene() { return Scene::Active(); }

// A later request in the same frame replaces the earlier one.
void SceneManager::Request(const Entry* entry) { pending_ = entry; }

void SceneManager::LoadNow(int buildIndex) {
  if (const Entry* e = Find(buildIndex)) {
    Load(*e);
  } else {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered.");
  }
}

void SceneManager::LoadNow(std::string_view name) {
  if (const Entry* e = Find(name)) {
    Load(*e);
  } else {
    Log::Error("Scene '" + std::string(name) + "' is not registered.");
  }
}

void SceneManager::Unload() {
  pending_ = nullptr;
  if (!active_) return;
  engine_.UnloadScene(*active_);
  active_.reset();
}

void SceneManager::ApplyPendingLoad() {
  if (!pending_) return;
  const Entry* e = pending_;
  // Cleared before loading, so that a LoadScene call made by unload hooks or by the builder stays
  // pending instead of being wiped afterwards.
  pending_ = nullptr;
  Load(*e);
}

void SceneManager::Load(const Entry& entry) {
  if (active_) {
    // The old scene is still the current one while it is unloaded, and is freed only afterwards.
    engine_.UnloadScene(*active_);
    active_.reset();
  }
  active_.reset(new Scene(entry.name, entry.buildIndex));
  // Set before the builder runs, because Transform::SetParent treats a root object as active only
  // in a running scene.
  active_->running_ = true;
  Engine::Construction build;
  engine_.Guard(nullptr, ("building scene '" + entry.name + "'").c_str(), [&] { entry.builder(*active_); });
}

}  // namespace platform
