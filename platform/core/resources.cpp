/*
 * Finds templates by scanning the engine's list, and builds copies by running the template's
 * builder on a new object.
 */
#include "platform/core/resources.h"

#include "platform/core/engine.h"

namespace platform {

GameObject* Resources::Register(std::string folder, std::string name, TemplateBuilder builder) {
  return Engine::Current().RegisterTemplate(std::move(folder), std::move(name), std::move(builder));
}

std::vector<GameObject*> Resources::LoadAll(std::string_view folder) {
  std::vector<GameObject*> out;
  for (const auto& info : Engine::Current().Templates())
    if (info->folder == folder) out.push_back(info->prototype);
  return out;
}

GameObject* Resources::Load(std::string_view folder, std::string_view name) {
  for (const auto& info : Engine::Current().Templates())
    if (info->folder == folder && info->name == name) return info->prototype;
  // Reached only without a match; when names are shared, the first registered template wins.
  return nullptr;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
  if (Object::IsNull(original)) throw ArgumentNullException("original");
  const TemplateInfo* info = original->Template();
  if (!info) {
    throw InvalidOperationException("'" + original->Name() +
                                    "' was not built from a template and cannot be copied.");
  }
  GameObject* copy = nullptr;
  {
    Engine::Construction build;
    // Copying a copy appends the suffix again, giving "(Clone)(Clone)".
    copy = GameObject::Create(original->Name() + "(Clone)", parent);
    // Recording the template lets the copy be instantiated in turn, and setting it first makes it
    // visible to the builder.
    copy->template_ = info;
    info->builder(*copy);
  }
  return copy;
}

}  // namespace platform
