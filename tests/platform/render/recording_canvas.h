/*
 * Each drawing override appends one Call, so the index in calls is the drawing order within the
 * frame. The fields are public for tests to read directly, and failSave is the one switch that
 * tests set to change behaviour.
 */
#pragma once
// A canvas that remembers what it was asked to draw, for tests that check
// order and placement without pixels.

#include <string>
#include <vector>

#include "platform/render/canvas.h"

namespace halvorn_test {

class RecordingCanvas : public platform::Canvas {
 public:
  enum class Shape { Rect, Circle, RoundedRect, Triangle, Image };
  struct Call {
    Shape shape;
    platform::PixelQuad quad;
    platform::Color color;
    std::string image;
    // Centre of the quad, pixels.
    platform::Vector2 Center() const { return quad.At(0.5f, 0.5f); }
  };

  // Clearing here means calls holds just the latest frame, while frames, ended and saved keep
  // growing over the canvas's life.
  bool BeginFrame(int width, int height, platform::Color background) override {
    calls.clear();
    this->width = width;
    this->height = height;
    this->background = background;
    ++frames;
    return true;
  }
  void EndFrame() override { ++ended; }
  void FillRect(const platform::PixelQuad& q, platform::Color c) override { calls.push_back({Shape::Rect, q, c, {}}); }
  void FillCircle(const platform::PixelQuad& q, platform::Color c) override {
    calls.push_back({Shape::Circle, q, c, {}});
  }
  // The unnamed corner radius is dropped, so tests cannot check it.
  void FillRoundedRect(const platform::PixelQuad& q, float, platform::Color c) override {
    calls.push_back({Shape::RoundedRect, q, c, {}});
  }
  void FillTriangle(const platform::PixelQuad& q, platform::Color c) override {
    calls.push_back({Shape::Triangle, q, c, {}});
  }
  // The name is copied into a string because a string_view may not outlive the call.
  void DrawImage(std::string_view file, const platform::PixelQuad& q, platform::Color c) override {
    calls.push_back({Shape::Image, q, c, std::string(file)});
  }
  // Nothing is written to disk. The path is recorded even when failSave makes the save fail, so
  // saved counts attempts, not successes.
  bool SavePng(const std::string& path, std::string& error) override {
    saved.push_back(path);
    if (failSave) error = "disk full";
    return !failSave;
  }

  std::vector<Call> calls;
  std::vector<std::string> saved;
  platform::Color background;
  int width = 0, height = 0, frames = 0, ended = 0;
  bool failSave = false;
};

}  // namespace halvorn_test
