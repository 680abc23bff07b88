#pragma once
// One installed implementation of a platform service, chosen by the host.
// Install returns the previous one; a ScopedService restores it, so tests
// never leak a fake into the next test.

namespace platform {

template <class Service>
class ServiceSlot {
 public:
  static Service* Current() { return current_; }
  static Service* Install(Service* service) {
    Service* previous = current_;
    current_ = service;
    return previous;
  }

 private:
  inline static Service* current_ = nullptr;
};

template <class Service>
class ScopedService {
 public:
  explicit ScopedService(Service* service) : previous_(ServiceSlot<Service>::Install(service)) {}
  ~ScopedService() { ServiceSlot<Service>::Install(previous_); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  Service* previous_;
};

}  // namespace platform
