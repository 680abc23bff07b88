#pragma once
// Renderer: the base of everything the RenderSystem draws in the world
// (sprite renderers, particle systems). Draw order is ascending sorting order,
// then creation order.
//
// Every renderer is listed from construction to destruction (templates too);
// the draw walk skips those that are not active and enabled, so the list never
// depends on a subclass remembering to call a base hook.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"

namespace platform {

class WorldPainter;

class Renderer : public Behaviour {
 public:
  ~Renderer() override;

  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // Increases with every renderer made: the tie-break of the draw order.
  uint64_t CreationIndex() const { return creationIndex_; }

  // Paints this renderer through the frame's camera. Called only while active
  // and enabled.
  virtual void Draw(WorldPainter& painter) = 0;

  // Every renderer alive, in creation order.
  static const std::vector<Renderer*>& All();

 protected:
  Renderer();

 private:
  int sortingOrder_ = 0;
  uint64_t creationIndex_ = 0;
};

}  // namespace platform
