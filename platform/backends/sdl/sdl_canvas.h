#pragma once
// SdlCanvas: a Canvas drawn with an SDL_Renderer (any backend: the software
// renderer offscreen, an accelerated one in a window). Shapes become
// triangles (SDL_RenderGeometry) built in buffers that keep their capacity,
// so a warm frame allocates nothing here. Images load once per file
// (SDL_image) and stay as textures of this renderer.
//
// OffscreenCanvas: an SdlCanvas on its own RGBA surface through SDL's
// software renderer; needs no display. SavePng writes the last frame with
// IMG_SavePNG.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/canvas.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace platform::sdl {

class SdlCanvas : public Canvas {
 public:
  // Not owned; textures made here die with DropTextures or the canvas.
  explicit SdlCanvas(SDL_Renderer* renderer = nullptr);
  ~SdlCanvas() override;
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  bool BeginFrame(int width, int height, Color background) override;
  void EndFrame() override;
  void FillRect(const PixelQuad& quad, Color color) override;
  void FillCircle(const PixelQuad& quad, Color color) override;
  void FillRoundedRect(const PixelQuad& quad, float cornerFraction, Color color) override;
  void FillTriangle(const PixelQuad& quad, Color color) override;
  void DrawImage(std::string_view file, const PixelQuad& quad, Color tint) override;
  // A window has nothing to save by itself.
  bool SavePng(const std::string& path, std::string& error) override;

  SDL_Renderer* Renderer() const { return renderer_; }

 protected:
  void SetRenderer(SDL_Renderer* renderer);
  void DropTextures();

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  SDL_Texture* Texture(std::string_view file);
  // Fills the convex polygon of `points` (unit square coordinates) as a fan.
  void FillConvex(const PixelQuad& quad, Color color);
  void Flush(SDL_Texture* texture);

  SDL_Renderer* renderer_;
  std::vector<float> points_;       // u, v pairs of the shape being built
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::unordered_map<std::string, SDL_Texture*, Hash, std::equal_to<>> textures_;  // null: failed to load
};

class OffscreenCanvas final : public SdlCanvas {
 public:
  OffscreenCanvas();
  ~OffscreenCanvas() override;

  // Makes the surface and its renderer again when the size changes.
  bool BeginFrame(int width, int height, Color background) override;
  void EndFrame() override;
  bool SavePng(const std::string& path, std::string& error) override;

  // The last frame's pixel (x right, y down from the top-left); black with
  // alpha 0 outside the frame or before the first one.
  Color PixelAt(int x, int y) const;
  int Width() const;
  int Height() const;

 private:
  SDL_Surface* surface_ = nullptr;
};

}  // namespace platform::sdl
