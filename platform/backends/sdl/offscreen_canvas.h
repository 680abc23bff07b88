#pragma once
// OffscreenCanvas: a Canvas that paints straight into an RGBA SDL_Surface in
// software, with no display and no SDL_Renderer. Shapes are filled as convex
// polygons (pixel centres inside, source-over alpha blending); images are
// sampled nearest-texel through the quad's inverse map and tinted. Images
// load once per file with SDL_image. SavePng writes the last frame with
// IMG_SavePNG; a window host can show Surface() through a streaming texture.
//
// SDL's own software renderer makes a temporary surface for every blended
// triangle; painting here allocates nothing once the surface and the shape
// buffer have their sizes.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/canvas.h"

struct SDL_Surface;

namespace platform::sdl {

class OffscreenCanvas final : public Canvas {
 public:
  OffscreenCanvas();
  ~OffscreenCanvas() override;
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

  // Makes the surface again only when the size changes.
  bool BeginFrame(int width, int height, Color background) override;
  void EndFrame() override {}
  void FillRect(const PixelQuad& quad, Color color) override;
  void FillCircle(const PixelQuad& quad, Color color) override;
  void FillRoundedRect(const PixelQuad& quad, float cornerFraction, Color color) override;
  void FillTriangle(const PixelQuad& quad, Color color) override;
  void DrawImage(std::string_view file, const PixelQuad& quad, Color tint) override;
  bool SavePng(const std::string& path, std::string& error) override;

  // The last frame's pixel (x right, y down from the top-left); transparent
  // black outside the frame or before the first one.
  Color PixelAt(int x, int y) const;
  int Width() const;
  int Height() const;
  // RGBA32 pixels of the last frame; null before the first.
  SDL_Surface* Surface() const { return surface_; }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Fills the convex polygon whose unit-square corners are in points_.
  void FillUnitPolygon(const PixelQuad& quad, Color color);
  void FillConvex(const float* xy, size_t count, Color color);
  SDL_Surface* Image(std::string_view file);

  SDL_Surface* surface_ = nullptr;
  std::vector<float> points_;  // u, v pairs of the shape being built
  std::vector<float> pixels_;  // the same points in pixels
  std::unordered_map<std::string, SDL_Surface*, Hash, std::equal_to<>> images_;  // null: failed to load
};

}  // namespace platform::sdl
