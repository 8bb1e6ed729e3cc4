// Ref<T>: a reference to a scene object, its transform or one of its components that turns
// empty when the object is removed, so a removed object is never reached through a stale
// pointer. Each GameObject holds a life token; a Ref watches it.
#pragma once

#include <cassert>
#include <memory>

namespace tr {

class GameObject;
class Transform;
class Component;

using LifeToken = std::shared_ptr<const int>;
const LifeToken& life_token(const GameObject* object);
const LifeToken& life_token(const Transform* transform);
const LifeToken& life_token(const Component* component);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = life_token(p);
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    assert(p && "Ref used after its object was removed or before it was set");
    return p;
  }
  T& operator*() const { return *operator->(); }
  void reset() { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const int> life_;
};

}  // namespace tr
