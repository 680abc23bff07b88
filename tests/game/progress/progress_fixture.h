#pragma once
// A headless game that can be restarted on the same data folder: what a
// player gets when the app is closed and opened again. Each start makes a new
// engine, new audio and localization systems and, through Asset, new data
// assets; only the preferences file carries over.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/audio/audio_manager.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/backends/headless/headless_host.h"
#include "platform/core/engine.h"
#include "platform/core/preferences_store.h"
#include "platform/ui/localization.h"

namespace halvorn_test {

// Collects what a notification carried, in order, under a shared journal so
// that the order across several notifications shows too.
struct Journal {
  std::vector<std::string> lines;
};
template <class T>
struct Recorder {
  Journal* journal = nullptr;
  std::string name;
  std::vector<T> values;
  void Push(T value) {
    values.push_back(value);
    if (journal) journal->lines.push_back(name + ":" + ToText(value));
  }
  static std::string ToText(const T& v) {
    if constexpr (std::is_same_v<T, std::string>) {
      return v;
    } else {
      return std::to_string(v);
    }
  }
  template <class... A>
  void Listen(platform::Event<A...>& e) {
    e.Add(platform::Delegate<void(A...)>::template Bind<&Recorder::Receive<A...>>(this));
  }
  template <class... A>
  void Receive(A... value) {
    Push(T(value...));
  }
};

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "halvorn-progress-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    Launch();
  }
  void TearDown() override {
    Shutdown();
    std::filesystem::remove_all(folder_);
  }

  // Closes the app and opens it again on the same data folder.
  void Restart(platform::SystemLanguage device = platform::SystemLanguage::English) {
    Shutdown();
    Launch(device);
  }

  template <class T>
  T* Asset(std::string key = {}) {
    T* asset = host_->GetEngine().template CreateAsset<T>();
    if constexpr (requires { asset->_key; }) asset->_key = std::move(key);
    return asset;
  }

  platform::headless::HeadlessHost& Host() { return *host_; }
  platform::PreferencesStore& Store() { return host_->GetEngine().Prefs(); }
  platform::RecordingAudioBackend& Audio() { return *backend_; }
  platform::LocalizationSystem& Texts() { return *localization_; }

 private:
  void Launch(platform::SystemLanguage device = platform::SystemLanguage::English) {
    host_ = std::make_unique<platform::headless::HeadlessHost>(
        platform::headless::HostOptions{.dataFolder = folder_, .systemLanguage = device});
    backend_ = std::make_unique<platform::RecordingAudioBackend>();
    audio_ = std::make_unique<platform::AudioSystem>(*backend_);
    localization_ = std::make_unique<platform::LocalizationSystem>();
    for (const char* code : {"ENG", "RU"}) localization_->SetText(code, "hello", code);
  }
  void Shutdown() {
    localization_.reset();
    audio_.reset();
    backend_.reset();
    host_.reset();
  }

  std::filesystem::path folder_;
  std::unique_ptr<platform::headless::HeadlessHost> host_;
  std::unique_ptr<platform::RecordingAudioBackend> backend_;
  std::unique_ptr<platform::AudioSystem> audio_;
  std::unique_ptr<platform::LocalizationSystem> localization_;
};

}  // namespace halvorn_test
