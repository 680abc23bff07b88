#pragma once
// RenderSystem: the engine's frame renderer. Constructed on an engine, it
// installs itself (Engine::SetFrameRenderer) and uninstalls when destroyed;
// destroy it before the engine.
//
// A frame: clear to Camera::Main()'s background, draw every active and
// enabled Renderer once in ascending sorting order, then creation order, as
// that camera sees it, then the extra passes (the HUD) in ascending order.
// Without a main camera the world is skipped (logged once) and the passes
// still draw on black.
//
// It draws only when asked: when a capture path arrives (Application::
// CaptureScreenshot, RenderToPng) or, for a window host, on every frame once
// SetDrawEveryFrame(true). Without a canvas it still builds the draw list
// (tests read it) and logs a refused capture. Once warm a frame allocates
// nothing here: the draw list keeps its capacity.

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/canvas.h"

namespace platform {

class Renderer;

class RenderSystem final : public FrameRenderer {
 public:
  explicit RenderSystem(Engine& engine, Canvas* canvas = nullptr);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // Not owned; must outlive its use here (or be replaced first).
  void SetCanvas(Canvas* canvas) { canvas_ = canvas; }
  Canvas* GetCanvas() const { return canvas_; }
  void SetDrawEveryFrame(bool every) { everyFrame_ = every; }

  bool WantsFrame() const override { return everyFrame_ && canvas_ != nullptr; }
  void RenderFrame(const std::string& capture) override;

  // Draws the current state now (between frames) and writes it. False, with
  // the reason logged, when there is no canvas or the file cannot be written.
  bool RenderToPng(const std::string& path);

  // Extra passes after the world, ascending `order` (equal orders: the one
  // added first draws first). A pass must be removed before it dies.
  void AddPass(DrawPass* pass, int order);
  void RemovePass(DrawPass* pass);

  // The renderers of the last frame, in the order they were drawn.
  const std::vector<Renderer*>& DrawList() const { return drawList_; }
  // Shapes handed to the canvas and shapes skipped as off screen, last frame.
  int DrawnShapes() const { return drawnShapes_; }
  int CulledShapes() const { return culledShapes_; }
  int FramesDrawn() const { return framesDrawn_; }

 private:
  struct Pass {
    DrawPass* pass;
    int order;
  };
  void BuildDrawList();
  bool Draw();

  Engine& engine_;
  Canvas* canvas_;
  bool everyFrame_ = false;
  bool warnedNoCamera_ = false;
  std::vector<Renderer*> drawList_;
  std::vector<Pass> passes_;
  int drawnShapes_ = 0;
  int culledShapes_ = 0;
  int framesDrawn_ = 0;
};

}  // namespace platform
