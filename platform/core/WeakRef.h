#pragma once

#include <memory>

// Something a WeakRef can point at. It owns a token that dies with it, so a WeakRef reads nil
// once the object is gone, even if another object later takes the same address. A copy is
// another object with its own token. Derive virtually when a class gets it from several bases.
class WeakReferable {
public:
    WeakReferable() = default;
    WeakReferable(const WeakReferable &) {}
    WeakReferable &operator=(const WeakReferable &) { return *this; }

protected:
    ~WeakReferable() = default;

private:
    template <typename T>
    friend class WeakRef;
    std::shared_ptr<const void> token_ = std::make_shared<char>(0);
};

// The framework's WeakRef: a reference that does not keep its object alive and reads nil once the
// object is gone. Single-threaded: Value() stays valid until the caller gives the object up.
template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T *object) : object_(object)
    {
        if (object)
            token_ = static_cast<const WeakReferable &>(*object).token_;
    }

    T *Value() const { return token_.expired() ? nullptr : object_; }
    bool isGone() const { return token_.expired(); }
    // Whether this refers to that object (alive), without reading through it.
    bool refersTo(const T *object) const { return object && object == object_ && !token_.expired(); }

private:
    T *object_ = nullptr;
    std::weak_ptr<const void> token_;
};
