/*
 * Chooses between the bridge the host installed and a desktop fallback whose lookups and method
 * calls throw an exception naming the class, field or method asked for.
 */
#include "platform/services/android_bridge.h"

#include "platform/core/errors.h"

namespace platform {
namespace {
// Being noreturn lets the overrides below end without returning a value.
[[noreturn]] void NotMobile(std::string_view what) {
  throw InvalidOperationException("Android bridge: not a mobile platform (" + std::string(what) + ").");
}
}  // namespace

AndroidBridge& AndroidBridge::Current() {
  static DesktopAndroidBridge desktop;
  // The slot is read on each call, so installing or removing a bridge takes effect at once.
  AndroidBridge* installed = ServiceSlot<AndroidBridge>::Current();
  return installed ? *installed : desktop;
}

JavaRef DesktopAndroidBridge::FindClass(std::string_view className) { NotMobile(className); }
JavaRef DesktopAndroidBridge::GetStaticObjectField(JavaRef, std::string_view field) { NotMobile(field); }
JavaValue DesktopAndroidBridge::CallMethod(JavaRef, std::string_view method, std::span<const JavaValue>) {
  NotMobile(method);
}
JavaValue DesktopAndroidBridge::CallStaticMethod(JavaRef, std::string_view method, std::span<const JavaValue>) {
  NotMobile(method);
}

}  // namespace platform
