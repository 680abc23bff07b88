#pragma once
// A headless host with one empty scene loaded: the smallest world a unit test
// can build objects in and step frames.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_host.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace halvorn_test {

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_ = std::make_unique<platform::headless::HeadlessHost>(Options());
    host_->GetEngine().Scenes().Register(0, "Test", [](platform::Scene&) {});
    host_->GetEngine().Scenes().LoadNow(0);
  }
  void TearDown() override { host_.reset(); }
  virtual platform::headless::HostOptions Options() { return {}; }

  platform::headless::HeadlessHost& Host() { return *host_; }
  platform::Engine& Engine() { return host_->GetEngine(); }
  void Frames(int n) { host_->RunFrames(n); }

  std::unique_ptr<platform::headless::HeadlessHost> host_;
};

}  // namespace halvorn_test
