/*
 * Turns object names into pool keys and raises the pools' errors, with type names made readable on
 * their way into a report.
 */
#include "game/pools/template_pool.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace Halvorn::pools {

std::string CleanName(std::string_view name) { return platform::RemoveAll(name, "(Clone)"); }

// The result views either `name` or `buffer`, so both must stay unchanged while it is in use, and
// `name` must not view `buffer`, which is cleared before the copying. For "Enemy(Clone)(Clone)"
// the hits at 5 and 12 append "Enemy" and then nothing, and the tail from 19 is empty.
std::string_view CleanNameInto(std::string_view name, std::string& buffer) {
  constexpr std::string_view kClone = "(Clone)";
  if (name.find(kClone) == std::string_view::npos) return name;
  buffer.clear();
  size_t pos = 0;
  while (true) {
    size_t hit = name.find(kClone, pos);
    if (hit == std::string_view::npos) break;
    buffer.append(name.substr(pos, hit - pos));
    pos = hit + kClone.size();
  }
  buffer.append(name.substr(pos));
  return buffer;
}

std::string FullTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : type.name();
  // The demangler allocates with malloc, so its text is copied into `name` first; freeing null
  // after a failure does nothing.
  std::free(demangled);
  return platform::ReplaceAll(name, "::", ".");
}

void ThrowUnsupported(const std::string& cleanName, const std::type_info& itemType) {
  throw platform::InvalidOperationException(
      platform::FormatIndexed("Pool does not support {0} as {1}", {cleanName, FullTypeName(itemType)}));
}

void ThrowDuplicate(const std::string& name, std::string_view messageTail) {
  throw platform::InvalidOperationException("There is more then one '" + name + std::string(messageTail));
}

}  // namespace Halvorn::pools
