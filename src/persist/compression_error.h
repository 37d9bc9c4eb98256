#pragma once
// Damaged or inconsistent compressed data. Derives directly from std::exception and keeps
// its own copy of the message; what() is that message, or "" when there is none.
#include <exception>
#include <string>
#include <utility>

namespace lv::compression {

class compression_error : public std::exception {
  public:
    compression_error() = default;
    explicit compression_error(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

}  // namespace lv::compression
