/*
 * Draws through an SDL_Renderer by turning shapes into triangles. A shape puts its outline into
 * points_, FillConvex maps it to pixels as a vertex fan, and Flush sends the fan to SDL in one
 * call; DrawImage fills the same vertex buffers with a textured quad. Textures are cached by file
 * and belong to the current renderer, so they must be dropped before it is replaced or destroyed.
 * The offscreen class adds a surface and a software renderer of its own, rebuilt on a size change,
 * and its pixels are read after EndFrame.
 */
#include "platform/backends/sdl/sdl_canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"

namespace platform::sdl {
namespace {
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Segments of a quarter arc, by its radius in pixels: smooth, not wasteful.
int ArcSegments(float radiusPx) { return std::clamp(static_cast<int>(std::ceil(radiusPx * 0.25f)), 2, 24); }
}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer) : renderer_(renderer) {}

// The renderer must still be alive here, or have been taken away with SetRenderer(nullptr) first,
// because SDL frees a renderer's textures along with it.
SdlCanvas::~SdlCanvas() { DropTextures(); }

void SdlCanvas::SetRenderer(SDL_Renderer* renderer) {
  // Setting the same renderer again keeps the cached textures.
  if (renderer == renderer_) return;
  DropTextures();
  renderer_ = renderer;
}

// Clears the failed entries as well, so after a change of renderer a file that did not load is
// tried again.
void SdlCanvas::DropTextures() {
  for (auto& [file, texture] : textures_)
    if (texture) SDL_DestroyTexture(texture);
  textures_.clear();
}

// The size is unused here, since SDL_RenderClear covers the whole render target.
bool SdlCanvas::BeginFrame(int /*width*/, int /*height*/, Color background) {
  if (!renderer_) {
    Log::Error("The SDL canvas has no renderer to draw with.");
    return false;
  }
  const SDL_Color c = ToSdl(background);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
  // Untextured geometry blends with the renderer's draw mode.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return true;
}

void SdlCanvas::EndFrame() {
  if (renderer_) SDL_RenderPresent(renderer_);
}

bool SdlCanvas::SavePng(const std::string& /*path*/, std::string& error) {
  error = "this canvas draws to a window, not to an image";
  return false;
}

void SdlCanvas::Flush(SDL_Texture* texture) {
  if (!renderer_ || vertices_.empty()) return;
  if (SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                         static_cast<int>(indices_.size())) != 0) {
    // Being static, the flag is shared by all canvases: the first failure in the process is logged
    // and later ones are silent, so a lasting fault does not fill the log on every shape.
    static bool warned = false;
    if (!warned) {
      warned = true;
      Log::Error(std::string("SDL could not draw a shape: ") + SDL_GetError());
    }
  }
  // Emptied after a failure too, so the rejected shape is not sent again with the next one. clear
  // keeps the capacity for reuse.
  vertices_.clear();
  indices_.clear();
}

void SdlCanvas::FillConvex(const PixelQuad& q, Color color) {
  const size_t n = points_.size() / 2;
  if (n < 3) return;
  const SDL_Color c = ToSdl(color);
  // Flush returns early without a renderer and leaves its buffers filled, so each shape starts by
  // emptying them.
  vertices_.clear();
  indices_.clear();
  for (size_t i = 0; i < n; ++i) {
    const Vector2 p = q.At(points_[2 * i], points_[2 * i + 1]);
    vertices_.push_back({{p.x, p.y}, c, {0.0f, 0.0f}});
  }
  // Every triangle shares corner 0, which covers the shape correctly only if it is convex. Four
  // corners give (0, 1, 2) and (0, 2, 3); n corners give n - 2 triangles.
  for (size_t i = 1; i + 1 < n; ++i) {
    indices_.push_back(0);
    indices_.push_back(static_cast<int>(i));
    indices_.push_back(static_cast<int>(i + 1));
  }
  Flush(nullptr);
}

void SdlCanvas::FillRect(const PixelQuad& q, Color color) {
  // Corners go around the unit square in order, as the fan needs.
  points_.assign({0, 0, 1, 0, 1, 1, 0, 1});
  FillConvex(q, color);
}

void SdlCanvas::FillTriangle(const PixelQuad& q, Color color) {
  points_.assign({0, 0, 1, 0, 0.5f, 1});
  FillConvex(q, color);
}

void SdlCanvas::FillCircle(const PixelQuad& q, Color color) {
  const float radius = 0.5f * std::max(Length(q.axisX), Length(q.axisY));
  // Between 8 and 96 sides, as ArcSegments stays within 2 and 24 per quarter. A radius of 100
  // pixels asks for 25 and gets 24.
  const int segments = 4 * ArcSegments(radius);
  points_.clear();
  for (int i = 0; i < segments; ++i) {
    const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
    points_.push_back(0.5f + 0.5f * std::cos(a));
    points_.push_back(0.5f + 0.5f * std::sin(a));
  }
  FillConvex(q, color);
}

void SdlCanvas::FillRoundedRect(const PixelQuad& q, float cornerFraction, Color color) {
  const float lx = Length(q.axisX), ly = Length(q.axisY);
  const float r = Mathf::Clamp(cornerFraction, 0.0f, 0.5f) * std::min(lx, ly);
  // Falls back to a plain rectangle when the rounding would be too small to see, and keeps
  // zero-length axes away from the divisions below.
  if (r < 0.5f || lx <= 0.0f || ly <= 0.0f) {
    FillRect(q, color);
    return;
  }
  // Corner radii in unit-square terms, so the corners stay round on any quad.
  const float ru = r / lx, rv = r / ly;
  const int k = ArcSegments(r);
  const float centres[4][2] = {{1 - ru, 1 - rv}, {ru, 1 - rv}, {ru, rv}, {1 - ru, rv}};
  points_.clear();
  for (int corner = 0; corner < 4; ++corner) {
    // The index runs through k inclusive, so each corner has both its end points and the fan joins
    // neighbouring corners with straight sides. At a radius of 20 pixels k is 5, which makes 24
    // points in all.
    for (int i = 0; i <= k; ++i) {
      const float a = (static_cast<float>(corner) + static_cast<float>(i) / static_cast<float>(k)) * 0.5f * Mathf::PI;
      points_.push_back(centres[corner][0] + ru * std::cos(a));
      points_.push_back(centres[corner][1] + rv * std::sin(a));
    }
  }
  FillConvex(q, color);
}

SDL_Texture* SdlCanvas::Texture(std::string_view file) {
  if (auto it = textures_.find(file); it != textures_.end()) return it->second;
  SDL_Texture* texture = nullptr;
  const std::string path(file);
  if (SDL_Surface* image = IMG_Load(path.c_str())) {
    // The texture holds its own copy of the pixels, so the surface is freed at once.
    texture = SDL_CreateTextureFromSurface(renderer_, image);
    SDL_FreeSurface(image);
  }
  if (texture) {
    // Textured geometry blends by the texture's own mode, not by the draw mode set in BeginFrame.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  } else {
    Log::Error("Image '" + path + "' could not be loaded (" + SDL_GetError() + "); it draws as magenta.");
  }
  // Null is cached as well, so a bad file costs one attempt and one log line per renderer.
  textures_.emplace(path, texture);
  return texture;
}

void SdlCanvas::DrawImage(std::string_view file, const PixelQuad& q, Color tint) {
  if (!renderer_) return;
  SDL_Texture* texture = Texture(file);
  if (!texture) {
    // The placeholder keeps the tint's alpha, so an image that is faded out stays invisible even
    // when its file is missing.
    FillRect(q, Color(1.0f, 0.0f, 1.0f, tint.a));
    return;
  }
  const SDL_Color c = ToSdl(tint);
  vertices_.clear();
  indices_.clear();
  // v = 1 is the sprite's top, the first row of the image.
  const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const auto& uv : corners) {
    const Vector2 p = q.At(uv[0], uv[1]);
    // The vertex colour multiplies the texel, which applies the tint. Texture rows count down from
    // the top, so v is flipped: corner (0, 0) samples (0, 1), the image's last row.
    vertices_.push_back({{p.x, p.y}, c, {uv[0], 1.0f - uv[1]}});
  }
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(i);
  Flush(texture);
}

// ---------------------------------------------------------------- offscreen

OffscreenCanvas::OffscreenCanvas() = default;

OffscreenCanvas::~OffscreenCanvas() {
  // The pointer is fetched first because SetRenderer(nullptr) forgets it. Textures go before their
  // renderer, and the renderer before the surface it draws into. The base destructor then finds
  // nothing left to free.
  SDL_Renderer* r = Renderer();
  DropTextures();
  SetRenderer(nullptr);
  if (r) SDL_DestroyRenderer(r);
  if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenCanvas::BeginFrame(int width, int height, Color background) {
  if (width <= 0 || height <= 0) {
    Log::Error("Offscreen frame of " + std::to_string(width) + "x" + std::to_string(height) + " refused.");
    return false;
  }
  // Runs on the first frame and on a size change. The cached textures are lost with the old
  // renderer, so every image loads again on its next use, which makes frequent size changes
  // costly.
  if (!surface_ || surface_->w != width || surface_->h != height) {
    SDL_Renderer* old = Renderer();
    SetRenderer(nullptr);  // its textures go with it
    if (old) SDL_DestroyRenderer(old);
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
      Log::Error(std::string("Offscreen surface not made: ") + SDL_GetError());
      return false;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer) {
      Log::Error(std::string("Software renderer not made: ") + SDL_GetError());
      // Keeping the surface would make the next call of the same size skip this block and go on
      // without a renderer. With surface_ null, it tries again from the start.
      SDL_FreeSurface(surface_);
      surface_ = nullptr;
      return false;
    }
    SetRenderer(renderer);
  }
  return SdlCanvas::BeginFrame(width, height, background);
}

// Flushes where the base class would present. PixelAt and SavePng read the surface directly, so
// call them after this or they may miss queued drawing.
void OffscreenCanvas::EndFrame() {
  // The software renderer writes into the surface once its queue is flushed.
  if (Renderer()) SDL_RenderFlush(Renderer());
}

bool OffscreenCanvas::SavePng(const std::string& path, std::string& error) {
  if (!surface_) {
    error = "nothing has been drawn yet";
    return false;
  }
  if (IMG_SavePNG(surface_, path.c_str()) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

int OffscreenCanvas::Width() const { return surface_ ? surface_->w : 0; }
int OffscreenCanvas::Height() const { return surface_ ? surface_->h : 0; }

Color OffscreenCanvas::PixelAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Clear();
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch;
  Uint32 pixel = 0;
  // Copies the four bytes out so the pixel is not read through a cast pointer; SDL_GetRGBA then
  // splits it by the surface's own format.
  std::memcpy(&pixel, row + static_cast<ptrdiff_t>(x) * 4, 4);
  Uint8 r, g, b, a;
  SDL_GetRGBA(pixel, surface_->format, &r, &g, &b, &a);
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace platform::sdl
