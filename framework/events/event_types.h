#pragma once
// The framework's concrete event assets; each only fixes the argument type.
// The game raises EmptyEvent and IntEvent; the rest are vocabulary.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/events/orvel_event.h"

namespace Orvelkit::EventSystem {

// A 128-bit decimal number: a 96-bit unsigned integer, a power-of-ten scale
// (0 to 28) and a sign, the layout the maker's tools exchange.
struct Decimal {
  uint32_t lo = 0;
  uint32_t mid = 0;
  uint32_t hi = 0;
  uint8_t scale = 0;
  bool negative = false;
  bool operator==(const Decimal&) const = default;
};

using DateTime = std::chrono::system_clock::time_point;

class EmptyEvent : public OrvelEvent<> {
 public:
  using OrvelEvent<>::OrvelEvent;
};
class BoolEvent : public OrvelEvent<bool> {
 public:
  using OrvelEvent<bool>::OrvelEvent;
};
class ByteEvent : public OrvelEvent<uint8_t> {
 public:
  using OrvelEvent<uint8_t>::OrvelEvent;
};
class SByteEvent : public OrvelEvent<int8_t> {
 public:
  using OrvelEvent<int8_t>::OrvelEvent;
};
class CharEvent : public OrvelEvent<char16_t> {
 public:
  using OrvelEvent<char16_t>::OrvelEvent;
};
class IntEvent : public OrvelEvent<int32_t> {
 public:
  using OrvelEvent<int32_t>::OrvelEvent;
};
class UIntEvent : public OrvelEvent<uint32_t> {
 public:
  using OrvelEvent<uint32_t>::OrvelEvent;
};
class LongEvent : public OrvelEvent<int64_t> {
 public:
  using OrvelEvent<int64_t>::OrvelEvent;
};
class ULongEvent : public OrvelEvent<uint64_t> {
 public:
  using OrvelEvent<uint64_t>::OrvelEvent;
};
class FloatEvent : public OrvelEvent<float> {
 public:
  using OrvelEvent<float>::OrvelEvent;
};
class DoubleEvent : public OrvelEvent<double> {
 public:
  using OrvelEvent<double>::OrvelEvent;
};
class DecimalEvent : public OrvelEvent<Decimal> {
 public:
  using OrvelEvent<Decimal>::OrvelEvent;
};
class DateTimeEvent : public OrvelEvent<DateTime> {
 public:
  using OrvelEvent<DateTime>::OrvelEvent;
};
// The string may be null (an empty optional).
class StringEvent : public OrvelEvent<std::optional<std::string>> {
 public:
  using OrvelEvent<std::optional<std::string>>::OrvelEvent;
};
// Any object, or null.
class CustomEvent : public OrvelEvent<platform::Object*> {
 public:
  using OrvelEvent<platform::Object*>::OrvelEvent;
};

}  // namespace Orvelkit::EventSystem
