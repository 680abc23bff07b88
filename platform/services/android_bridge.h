#pragma once
// The engine's bridge to Android's Java classes: find a class, read a static
// field, call methods. On desktop there is no Java side: the desktop bridge
// reports that it is not a mobile platform and refuses every call.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/services/service_slot.h"

namespace platform {

// A reference to a Java class or object; 0 is null.
struct JavaRef {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const JavaRef&) const = default;
};

using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, JavaRef>;

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  virtual bool IsAvailable() const = 0;
  virtual JavaRef FindClass(std::string_view className) = 0;
  virtual JavaRef GetStaticObjectField(JavaRef javaClass, std::string_view field) = 0;
  virtual JavaValue CallMethod(JavaRef object, std::string_view method, std::span<const JavaValue> args) = 0;
  virtual JavaValue CallStaticMethod(JavaRef javaClass, std::string_view method, std::span<const JavaValue> args) = 0;

  // The installed bridge; the desktop bridge when the host installed none.
  static AndroidBridge& Current();
};

class DesktopAndroidBridge final : public AndroidBridge {
 public:
  bool IsAvailable() const override { return false; }
  JavaRef FindClass(std::string_view className) override;
  JavaRef GetStaticObjectField(JavaRef javaClass, std::string_view field) override;
  JavaValue CallMethod(JavaRef object, std::string_view method, std::span<const JavaValue> args) override;
  JavaValue CallStaticMethod(JavaRef javaClass, std::string_view method, std::span<const JavaValue> args) override;
};

}  // namespace platform
