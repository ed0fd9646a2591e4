#pragma once
// A value or the reason there is none. The reason is the text the user sees
// (Japanese for anything a user can cause), so callers can show it as it is.

#include <string>
#include <utility>
#include <variant>

namespace mokuza {

struct Failure {
    std::u16string message;
};

template <class T>
class Expected {
public:
    Expected(T value) : state_(std::move(value)) {}
    Expected(Failure failure) : state_(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return std::get<T>(state_); }
    T& value() & { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }
    const std::u16string& error() const { return std::get<Failure>(state_).message; }

private:
    std::variant<T, Failure> state_;
};

// For operations that give nothing back but may fail.
struct Done {};
using Status = Expected<Done>;
inline Status success() { return Done{}; }

}  // namespace mokuza
