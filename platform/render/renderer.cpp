#include "platform/render/renderer.h"

#include <algorithm>

namespace platform {
namespace {
// Never freed: renderers with static storage may unlist themselves at exit.
std::vector<Renderer*>& List() {
  static auto* list = new std::vector<Renderer*>();
  return *list;
}
uint64_t g_nextCreation = 1;
}  // namespace

Renderer::Renderer() : creationIndex_(g_nextCreation++) { List().push_back(this); }

Renderer::~Renderer() {
  auto& list = List();
  // Creation order is kept by construction; removal keeps it.
  auto it = std::lower_bound(list.begin(), list.end(), creationIndex_,
                             [](const Renderer* r, uint64_t index) { return r->creationIndex_ < index; });
  if (it != list.end() && *it == this) list.erase(it);
}

const std::vector<Renderer*>& Renderer::All() { return List(); }

}  // namespace platform
