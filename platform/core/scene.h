#pragma once
// Scene: owns its scene objects. SceneManager: scenes registered by build
// index and name; a load replaces the current scene at the end of the frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"

namespace platform {

class Engine;

class Scene {
 public:
  const std::string& Name() const { return name_; }
  int BuildIndex() const { return buildIndex_; }
  bool IsRunning() const { return running_; }

  size_t ObjectCount() const { return objects_.size(); }
  // Root objects in creation order (objects whose transform has no parent).
  void GetRootObjects(std::vector<GameObject*>& out) const;

  // Components of type T on objects active in the hierarchy of the active
  // scene, in object creation order.
  template <class T>
  static T* FindObjectOfType() {
    Scene* s = Active();
    if (!s) return nullptr;
    for (const auto& go : s->objects_) {
      if (!go->ActiveInHierarchy() || !go->IsAlive()) continue;
      if (T* t = go->template GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  static void FindObjectsOfType(std::vector<T*>& out) {
    Scene* s = Active();
    if (!s) return;
    for (const auto& go : s->objects_) {
      if (!go->ActiveInHierarchy() || !go->IsAlive()) continue;
      go->template GetComponents<T>(out);
    }
  }
  template <class T>
  static std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    FindObjectsOfType<T>(out);
    return out;
  }

  static Scene* Active();

 private:
  friend class Engine;
  friend class GameObject;
  friend class SceneManager;
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

  std::string name_;
  int buildIndex_ = -1;
  bool running_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
 public:
  // Registers a scene; the builder creates its objects when the scene loads.
  void Register(int buildIndex, std::string name, SceneBuilder builder);

  // Replace the current scene at the end of this frame. An unknown scene is
  // logged and nothing is loaded.
  static void LoadScene(int buildIndex);
  static void LoadScene(std::string_view name);
  static Scene* GetActiveScene();

  // For hosts: load at once, outside the frame (start-up).
  void LoadNow(int buildIndex);
  // For hosts: unload the active scene now (shut-down), with its hooks.
  void Unload();
  void LoadNow(std::string_view name);
  Scene* Current() const { return active_.get(); }
  bool HasScene(int buildIndex) const;
  bool HasScene(std::string_view name) const;

 private:
  friend class Engine;
  struct Entry {
    int buildIndex;
    std::string name;
    SceneBuilder builder;
  };
  const Entry* Find(int buildIndex) const;
  const Entry* Find(std::string_view name) const;
  void Request(const Entry* entry);
  void Load(const Entry& entry);
  void ApplyPendingLoad();

  explicit SceneManager(Engine& engine) : engine_(engine) {}
  Engine& engine_;
  std::vector<Entry> entries_;
  const Entry* pending_ = nullptr;
  std::unique_ptr<Scene> active_;
};

}  // namespace platform
