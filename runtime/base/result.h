/*
 * Carries either a value or the reason for its absence: functions return a plain value or a
 * Failure, the implicit constructors wrap it, and callers test Ok() before taking Value() or
 * Reason().
 */
#pragma once
// Errors as values that say what broke.
#include <string>
#include <utility>
#include <variant>

namespace cwrun {

struct Error {
  std::string reason;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}
  bool Ok() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return Ok(); }
  // Asking for the alternative that is not held throws std::bad_variant_access, here and in
  // Reason().
  T& Value() & { return std::get<T>(state_); }
  const T& Value() const& { return std::get<T>(state_); }
  T&& Value() && { return std::get<T>(std::move(state_)); }
  const std::string& Reason() const { return std::get<Error>(state_).reason; }

 private:
  std::variant<T, Error> state_;
};

struct Done {};
using Status = Result<Done>;
inline Status Success() { return Done{}; }
inline Error Failure(std::string reason) { return Error{std::move(reason)}; }

}  // namespace cwrun
