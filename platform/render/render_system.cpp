/*
 * Collects the renderers that are active, sorts them and paints them on a canvas, followed by the
 * extra passes. RenderFrame and RenderToPng both go through Draw, which rebuilds the draw list and
 * the shape counters each time, and they save a PNG only after it returns true. The canvas may be
 * null, so each path checks it before use.
 */
#include "platform/render/render_system.h"

#include <algorithm>

#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/world_painter.h"

namespace platform {

RenderSystem::RenderSystem(Engine& engine, Canvas* canvas) : engine_(engine), canvas_(canvas) {
  if (engine_.Renderer() && engine_.Renderer() != this)
    Log::Warning("A second frame renderer replaces the one installed before.");
  engine_.SetFrameRenderer(this);
  SpriteRegistry::Instance().EnsureDefaultLoaded();
}

// Checking that this is still the installed renderer keeps a replacement installed later from
// being removed.
RenderSystem::~RenderSystem() {
  // Only the engine that is still running can be told.
  if (Engine::TryCurrent() == &engine_ && engine_.Renderer() == this) engine_.SetFrameRenderer(nullptr);
}

void RenderSystem::AddPass(DrawPass* pass, int order) {
  if (!pass) throw ArgumentNullException("pass");
  // Removing first means a pass is listed once; adding it again moves it to the new order.
  RemovePass(pass);
  // upper_bound lands after equal orders: adding 10 to 0, 10, 20 inserts between 10 and 20, which
  // keeps insertion order among equals.
  auto at = std::upper_bound(passes_.begin(), passes_.end(), order,
                             [](int o, const Pass& p) { return o < p.order; });
  passes_.insert(at, {pass, order});
}

void RenderSystem::RemovePass(DrawPass* pass) {
  passes_.erase(std::remove_if(passes_.begin(), passes_.end(), [pass](const Pass& p) { return p.pass == pass; }),
                passes_.end());
}

void RenderSystem::BuildDrawList() {
  drawList_.clear();
  for (Renderer* r : Renderer::All())
    if (r->IsActiveAndEnabled() && r->IsAlive()) drawList_.push_back(r);
  // Creation index is unique, so this order is total and std::sort is enough.
  std::sort(drawList_.begin(), drawList_.end(), [](const Renderer* a, const Renderer* b) {
    if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
    return a->CreationIndex() < b->CreationIndex();
  });
}

bool RenderSystem::Draw() {
  // Built before the canvas check, so DrawList() is current even when nothing can be painted.
  BuildDrawList();
  drawnShapes_ = culledShapes_ = 0;
  if (!canvas_) return false;
  // At least one pixel each way, even if the screen reports zero.
  const int width = std::max(1, Screen::Width());
  const int height = std::max(1, Screen::Height());
  Camera* camera = Camera::Main();
  if (!camera && !warnedNoCamera_) {
    warnedNoCamera_ = true;
    Log::Warning("No camera renders the world: give an enabled object a Camera.");
  }
  // When the frame cannot begin, neither the passes nor EndFrame run and the frame is not counted.
  if (!canvas_->BeginFrame(width, height, camera ? camera->BackgroundColor() : Color::Black())) return false;
  if (camera) {
    WorldPainter painter(*canvas_, *camera, width, height);
    for (Renderer* r : drawList_) engine_.Guard(r, "Draw", [&] { r->Draw(painter); });
    // The painter lives only in this block, so its counts are copied out here; without a camera
    // both stay 0.
    drawnShapes_ = painter.Drawn();
    culledShapes_ = painter.Culled();
  }
  for (const Pass& p : passes_) engine_.Guard(nullptr, "a draw pass", [&] { p.pass->Draw(*canvas_, width, height); });
  canvas_->EndFrame();
  ++framesDrawn_;
  return true;
}

void RenderSystem::RenderFrame(const std::string& capture) {
  const bool drawn = Draw();
  if (capture.empty()) return;
  if (!canvas_) {
    Log::Warning("Screenshot '" + capture + "' skipped: the renderer has no canvas.");
    return;
  }
  if (!drawn) {
    Log::Error("Screenshot '" + capture + "' skipped: the frame could not be drawn.");
    return;
  }
  std::string error;
  // This path has no result to return, so the log is the only sign of a failed write.
  if (!canvas_->SavePng(capture, error)) Log::Error("Screenshot '" + capture + "' not written: " + error);
}

bool RenderSystem::RenderToPng(const std::string& path) {
  if (!canvas_) {
    Log::Error("Cannot render '" + path + "': the renderer has no canvas.");
    return false;
  }
  if (!Draw()) {
    Log::Error("Cannot render '" + path + "': the frame could not be drawn.");
    return false;
  }
  std::string error;
  if (!canvas_->SavePng(path, error)) {
    Log::Error("Cannot write '" + path + "': " + error);
    return false;
  }
  return true;
}

}  // namespace platform
