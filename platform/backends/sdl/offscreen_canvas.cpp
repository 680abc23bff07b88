/*
 * Paints shapes and images in software into one RGBA surface, which BeginFrame creates or reuses
 * and then clears. Each shape writes its outline as u, v pairs into points_, FillUnitPolygon maps
 * them through the quad into pixels_, and FillConvex scans the result row by row and blends the
 * covered pixels. DrawImage scans its quad the same way but works back from each pixel to a texel
 * of a cached image. points_ and pixels_ are scratch buffers that the next shape overwrites. Until
 * a BeginFrame succeeds there is no surface, and drawing calls leave no mark.
 */
#include "platform/backends/sdl/offscreen_canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"

namespace platform::sdl {
namespace {
// The channels are ints, not bytes, so products of two channels fit without narrowing.
struct Rgba {
  int r, g, b, a;  // 0..255
};

Rgba ToRgba(Color c) {
  // Values outside 0..1 are clamped before scaling, and the result is rounded to nearest: 0.5
  // becomes 127.5 and then 128.
  auto ch = [](float v) { return static_cast<int>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Source-over onto an RGBA32 pixel (bytes r, g, b, a in memory order).
inline void Blend(Uint8* dst, Rgba s) {
  if (s.a >= 255) {
    dst[0] = static_cast<Uint8>(s.r);
    dst[1] = static_cast<Uint8>(s.g);
    dst[2] = static_cast<Uint8>(s.b);
    dst[3] = 255;
    return;
  }
  const int inv = 255 - s.a;
  // Adding 127 before the division rounds to nearest where plain integer division would round
  // down. Red 101 at alpha 128 over 0 gives 12928 / 255 = 50.7, stored as 51.
  dst[0] = static_cast<Uint8>((s.r * s.a + dst[0] * inv + 127) / 255);
  dst[1] = static_cast<Uint8>((s.g * s.a + dst[1] * inv + 127) / 255);
  dst[2] = static_cast<Uint8>((s.b * s.a + dst[2] * inv + 127) / 255);
  // Coverage adds up: alpha 128 over an opaque pixel gives 128 + 127 = 255, so an opaque
  // background stays opaque.
  dst[3] = static_cast<Uint8>(s.a + (dst[3] * inv + 127) / 255);
}

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Segments of a quarter arc by its radius in pixels: round enough, not wasteful.
int ArcSegments(float radiusPx) { return std::clamp(static_cast<int>(std::ceil(radiusPx * 0.25f)), 2, 24); }

// The pixel rows and the span [left, right) of a convex polygon at a row's
// centre: every edge that crosses the centre line narrows the span.
template <class Span>
void ScanConvex(const float* xy, size_t n, int width, int height, Span&& span) {
  // Reads the first point unconditionally, so the caller must pass at least one; FillConvex turns
  // away fewer than three.
  float minY = xy[1], maxY = xy[1];
  for (size_t i = 1; i < n; ++i) {
    minY = std::min(minY, xy[2 * i + 1]);
    maxY = std::max(maxY, xy[2 * i + 1]);
  }
  // A row counts when its centre lies in [minY, maxY). For 2 to 5 that is rows 2, 3 and 4. As the
  // lower end is included and the upper is not, two rectangles that share a horizontal edge never
  // both paint a row, which would show as a seam with translucent colours.
  const int y0 = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
  const int y1 = std::min(height - 1, static_cast<int>(std::ceil(maxY - 0.5f)) - 1);
  for (int y = y0; y <= y1; ++y) {
    const float yc = static_cast<float>(y) + 0.5f;
    float left = 1e30f, right = -1e30f;
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      const float ax = xy[2 * i], ay = xy[2 * i + 1], bx = xy[2 * j], by = xy[2 * j + 1];
      // One end of the edge must be on or above the centre line and the other strictly below it. A
      // vertex exactly on the line is therefore not counted twice by edges running through it, and
      // a horizontal edge never passes, which keeps by - ay from being zero. Both directions are
      // tested, so the winding of the polygon does not matter.
      if ((ay <= yc && by > yc) || (by <= yc && ay > yc)) {
        const float x = ax + (yc - ay) / (by - ay) * (bx - ax);
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    // With no crossing, left and right keep their starting values and the row is skipped.
    if (left > right) continue;
    // Columns follow the same half-open rule as rows, with x1 one past the last pixel.
    const int x0 = std::max(0, static_cast<int>(std::ceil(left - 0.5f)));
    const int x1 = std::min(width, static_cast<int>(std::ceil(right - 0.5f)));
    if (x0 < x1) span(y, x0, x1);
  }
}
}  // namespace

OffscreenCanvas::OffscreenCanvas() {
  // Room for 128 points. The largest outline, a rounded rectangle with 24 segments per corner, has
  // 4 * 25 = 100 points or 200 floats, so neither buffer has to grow.
  points_.reserve(256);
  pixels_.reserve(256);
}

OffscreenCanvas::~OffscreenCanvas() {
  // The map owns its surfaces; entries for files that failed to load are null.
  for (auto& [file, image] : images_)
    if (image) SDL_FreeSurface(image);
  if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenCanvas::BeginFrame(int width, int height, Color background) {
  if (width <= 0 || height <= 0) {
    Log::Error("Offscreen frame of " + std::to_string(width) + "x" + std::to_string(height) + " refused.");
    return false;
  }
  if (!surface_ || surface_->w != width || surface_->h != height) {
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
      Log::Error(std::string("Offscreen surface not made: ") + SDL_GetError());
      return false;
    }
  }
  const Rgba c = ToRgba(background);
  const Uint8 px[4] = {static_cast<Uint8>(c.r), static_cast<Uint8>(c.g), static_cast<Uint8>(c.b),
                       static_cast<Uint8>(c.a)};
  auto* rows = static_cast<Uint8*>(surface_->pixels);
  // Builds the first row pixel by pixel and copies it to the others. Rows are stepped by pitch,
  // which may be larger than width * 4. The background replaces old pixels, alpha included,
  // without blending.
  for (int x = 0; x < width; ++x) std::memcpy(rows + 4 * x, px, 4);
  for (int y = 1; y < height; ++y) std::memcpy(rows + y * surface_->pitch, rows, static_cast<size_t>(width) * 4);
  return true;
}

void OffscreenCanvas::FillConvex(const float* xy, size_t n, Color color) {
  if (!surface_ || n < 3) return;
  const Rgba c = ToRgba(color);
  // Blending at alpha 0 would leave each pixel as it was, so the scan is skipped.
  if (c.a <= 0) return;
  auto* base = static_cast<Uint8*>(surface_->pixels);
  const int pitch = surface_->pitch;
  ScanConvex(xy, n, surface_->w, surface_->h, [&](int y, int x0, int x1) {
    Uint8* p = base + y * pitch + x0 * 4;
    for (int x = x0; x < x1; ++x, p += 4) Blend(p, c);
  });
}

// Expects the caller to have filled points_ with a convex outline in order around its edge.
void OffscreenCanvas::FillUnitPolygon(const PixelQuad& q, Color color) {
  pixels_.clear();
  for (size_t i = 0; i + 1 < points_.size(); i += 2) {
    const Vector2 p = q.At(points_[i], points_[i + 1]);
    pixels_.push_back(p.x);
    pixels_.push_back(p.y);
  }
  FillConvex(pixels_.data(), pixels_.size() / 2, color);
}

void OffscreenCanvas::FillRect(const PixelQuad& q, Color color) {
  points_.assign({0, 0, 1, 0, 1, 1, 0, 1});
  FillUnitPolygon(q, color);
}

void OffscreenCanvas::FillTriangle(const PixelQuad& q, Color color) {
  points_.assign({0, 0, 1, 0, 0.5f, 1});
  FillUnitPolygon(q, color);
}

void OffscreenCanvas::FillCircle(const PixelQuad& q, Color color) {
  // Half the longer axis decides the segment count, so a stretched circle stays smooth along its
  // long side. A radius of 40 pixels gives 10 segments per quarter, 40 in all.
  const float radius = 0.5f * std::max(Length(q.axisX), Length(q.axisY));
  const int segments = 4 * ArcSegments(radius);
  points_.clear();
  for (int i = 0; i < segments; ++i) {
    const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
    points_.push_back(0.5f + 0.5f * std::cos(a));
    points_.push_back(0.5f + 0.5f * std::sin(a));
  }
  FillUnitPolygon(q, color);
}

void OffscreenCanvas::FillRoundedRect(const PixelQuad& q, float cornerFraction, Color color) {
  const float lx = Length(q.axisX), ly = Length(q.axisY);
  const float r = Mathf::Clamp(cornerFraction, 0.0f, 0.5f) * std::min(lx, ly);
  // Corners under half a pixel would not show. This exit also catches an axis of zero length,
  // where r is 0, before the divisions by lx and ly.
  if (r < 0.5f) {
    FillRect(q, color);
    return;
  }
  // Radii in unit-square terms keep the corners round on a stretched quad.
  const float ru = r / lx, rv = r / ly;
  const int k = ArcSegments(r);
  const float centres[4][2] = {{1 - ru, 1 - rv}, {ru, 1 - rv}, {ru, rv}, {1 - ru, rv}};
  points_.clear();
  // Walks the corners by rising angle, a quarter turn each, in the order of centres. Both ends of
  // each arc are included, so the straight sides arise between one arc's last point and the next
  // one's first. A 200 by 100 quad with fraction 0.2 has r = 20, ru = 0.1, rv = 0.2 and 6 points
  // per corner.
  for (int corner = 0; corner < 4; ++corner) {
    for (int i = 0; i <= k; ++i) {
      const float a =
          (static_cast<float>(corner) + static_cast<float>(i) / static_cast<float>(k)) * 0.5f * Mathf::PI;
      points_.push_back(centres[corner][0] + ru * std::cos(a));
      points_.push_back(centres[corner][1] + rv * std::sin(a));
    }
  }
  FillUnitPolygon(q, color);
}

SDL_Surface* OffscreenCanvas::Image(std::string_view file) {
  if (auto it = images_.find(file); it != images_.end()) return it->second;
  const std::string path(file);
  SDL_Surface* image = nullptr;
  if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
    // Converted once at load, so DrawImage can read r, g, b, a bytes directly whatever format the
    // file had.
    image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
  }
  if (!image) Log::Error("Image '" + path + "' could not be loaded (" + SDL_GetError() + "); it draws as magenta.");
  // A failure is stored too, as null, so a missing file is tried and logged once and not on every
  // draw.
  images_.emplace(path, image);
  return image;
}

void OffscreenCanvas::DrawImage(std::string_view file, const PixelQuad& q, Color tint) {
  if (!surface_) return;
  SDL_Surface* image = Image(file);
  const float det = q.axisX.x * q.axisY.y - q.axisX.y * q.axisY.x;
  if (!image) {
    FillRect(q, Color(1.0f, 0.0f, 1.0f, tint.a));
    return;
  }
  // Parallel or zero-length axes enclose no area and have no inverse; the divisions by det below
  // would fail.
  if (std::fabs(det) < 1e-6f) return;
  const Rgba t = ToRgba(tint);
  const float corners[8] = {q.origin.x,          q.origin.y,          q.At(1, 0).x, q.At(1, 0).y,
                            q.At(1, 1).x,        q.At(1, 1).y,        q.At(0, 1).x, q.At(0, 1).y};
  auto* base = static_cast<Uint8*>(surface_->pixels);
  const auto* texels = static_cast<const Uint8*>(image->pixels);
  const int pitch = surface_->pitch, tw = image->w, th = image->h;
  ScanConvex(corners, 4, surface_->w, surface_->h, [&](int y, int x0, int x1) {
    Uint8* p = base + y * pitch + x0 * 4;
    for (int x = x0; x < x1; ++x, p += 4) {
      // Solve pixel - origin = u axisX + v axisY.
      const float dx = static_cast<float>(x) + 0.5f - q.origin.x, dy = static_cast<float>(y) + 0.5f - q.origin.y;
      // Cramer's rule. With axisX (100, 0) and axisY (0, -50), det is -5000, and an offset of (25,
      // -10) gives u = 0.25 and v = 0.2. In a 64 by 32 image that is column 16, row 25.
      const float u = (dx * q.axisY.y - dy * q.axisY.x) / det;
      const float v = (q.axisX.x * dy - q.axisX.y * dx) / det;
      // v = 1 is the sprite's top: the image's first row.
      const int tx = std::clamp(static_cast<int>(u * static_cast<float>(tw)), 0, tw - 1);
      const int ty = std::clamp(static_cast<int>((1.0f - v) * static_cast<float>(th)), 0, th - 1);
      const Uint8* s = texels + ty * image->pitch + tx * 4;
      Blend(p, {s[0] * t.r / 255, s[1] * t.g / 255, s[2] * t.b / 255, s[3] * t.a / 255});
    }
  });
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
  // Tests the bounds before any address is computed, so callers may probe outside the frame.
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Clear();
  const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace platform::sdl
