// Base of the kit's exceptions.
#pragma once

#include <exception>
#include <string>

namespace cinder {

class Exception : public std::exception {
  public:
    Exception() = default;
    explicit Exception(std::string message) : mMessage(std::move(message)) {}
    // The pointer what() returns belongs to mMessage, so it lasts only as long as this exception;
    // default construction gives an empty message.
    const char* what() const noexcept override { return mMessage.c_str(); }

  private:
    std::string mMessage;
};

} // namespace cinder
