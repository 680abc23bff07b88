#pragma once
// Exception types for broken programming contracts. Each carries the fixed
// message the game's callers and tests compare against.

#include <exception>
#include <string>
#include <utility>

namespace platform {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

class ArgumentException : public Exception {
 public:
  explicit ArgumentException(std::string message, std::string paramName = {})
      : Exception(std::move(message)), paramName_(std::move(paramName)) {}
  const std::string& ParamName() const { return paramName_; }

 private:
  std::string paramName_;
};

// A required argument was null (or a destroyed object, which counts as null).
class ArgumentNullException : public ArgumentException {
 public:
  explicit ArgumentNullException(std::string paramName)
      : ArgumentException("Value cannot be null. (Parameter '" + paramName + "')", paramName) {}
};

class OperationCanceledException : public Exception {
  using Exception::Exception;
};

class InvalidOperationException : public Exception {
  using Exception::Exception;
};

// A reference was never assigned, or its object has been destroyed.
class MissingReferenceException : public Exception {
  using Exception::Exception;
};

class MissingComponentException : public Exception {
  using Exception::Exception;
};

class FormatException : public Exception {
  using Exception::Exception;
};

}  // namespace platform
