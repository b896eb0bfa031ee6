// The engine's failures. Domain errors are values (NaN, +infinity); these are
// the few that end an evaluation and reach the caller as exceptions.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace plotnik {

// Base of every failure the program reports: it carries the message the
// error box shows.
class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const noexcept { return message_; }

  private:
    std::string message_;
};

class EZeroDivide : public Exception {
  public:
    EZeroDivide() : Exception("Floating point division by zero") {}
};

class EOverflow : public Exception {
  public:
    EOverflow() : Exception("Floating point overflow") {}
};

// Raised for an empty expression text (its first character cannot be read).
class ERangeError : public Exception {
  public:
    ERangeError() : Exception("") {}
};

} // namespace plotnik
