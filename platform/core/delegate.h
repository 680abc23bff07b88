#pragma once
// Delegate<R(A...)>: a callable bound to a target and a method, compared by
// both. Binding never allocates: a member function is a template argument,
// a lambda is stored inline (small, trivially copyable captures such as
// [this]) and carries an explicit identity key.

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
 public:
  constexpr Delegate() = default;
  constexpr Delegate(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)

  // Delegate::Bind<&Type::Method>(target)
  template <auto Method, class C>
  static Delegate Bind(C* target) {
    Delegate d;
    d.target_ = const_cast<void*>(static_cast<const void*>(target));
    d.thunk_ = &MemberThunk<Method, C>;
    d.key_ = &Tag<Method>::id;
    return d;
  }

  // Delegate::Bind<&FreeFunction>()
  template <auto Function>
  static Delegate Bind() {
    Delegate d;
    d.thunk_ = &FreeThunk<Function>;
    d.key_ = &Tag<Function>::id;
    return d;
  }

  // A lambda with an identity: two delegates made with the same key and the
  // same lambda type are equal, whatever they captured.
  template <class F>
  static Delegate Lambda(const void* key, F f) {
    static_assert(sizeof(F) <= kStorage, "capture too large for a delegate");
    static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                  "delegate lambdas capture plain values only (pointers, numbers)");
    Delegate d;
    d.target_ = const_cast<void*>(key);
    d.thunk_ = &LambdaThunk<F>;
    d.key_ = key;
    ::new (static_cast<void*>(d.storage_)) F(std::move(f));
    return d;
  }

  R operator()(A... args) const { return thunk_(*this, std::forward<A>(args)...); }

  explicit operator bool() const { return thunk_ != nullptr; }
  bool operator==(std::nullptr_t) const { return thunk_ == nullptr; }
  bool operator==(const Delegate& o) const {
    return target_ == o.target_ && thunk_ == o.thunk_ && key_ == o.key_;
  }
  void* Target() const { return target_; }

 private:
  static constexpr size_t kStorage = 2 * sizeof(void*);
  using Thunk = R (*)(const Delegate&, A...);

  // One variable per bound method: its address is the method's identity even
  // where the linker folds identical thunks together.
  template <auto M>
  struct Tag {
    inline static char id = 0;
  };

  template <auto Method, class C>
  static R MemberThunk(const Delegate& d, A... args) {
    return (static_cast<C*>(d.target_)->*Method)(std::forward<A>(args)...);
  }
  template <auto Function>
  static R FreeThunk(const Delegate&, A... args) {
    return Function(std::forward<A>(args)...);
  }
  template <class F>
  static R LambdaThunk(const Delegate& d, A... args) {
    const F* f = std::launder(reinterpret_cast<const F*>(d.storage_));
    return (*f)(std::forward<A>(args)...);
  }

  void* target_ = nullptr;
  Thunk thunk_ = nullptr;
  const void* key_ = nullptr;
  alignas(void*) unsigned char storage_[kStorage] = {};
};

}  // namespace platform
