#pragma once
// A small streaming JSON writer for the state files of the headless runs (the game's and
// the updater's). Strings must be UTF-8.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lv::persist {

class JsonWriter {
  public:
    JsonWriter& begin_object();
    JsonWriter& end_object();
    JsonWriter& begin_array();
    JsonWriter& end_array();
    JsonWriter& key(std::string_view k);
    JsonWriter& value(std::string_view s);
    JsonWriter& value(const char* s) { return value(std::string_view(s)); }
    JsonWriter& value(bool b);
    JsonWriter& value(int64_t n);
    JsonWriter& value(int n) { return value(static_cast<int64_t>(n)); }
    JsonWriter& value(unsigned n) { return value(static_cast<int64_t>(n)); }
    // Every other integer type, whatever its width on the target (size_t is 32 bits on
    // WebAssembly, and uint64_t is no unsigned long there).
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, int> &&
             !std::is_same_v<T, unsigned> && !std::is_same_v<T, int64_t>) JsonWriter& value(T n) {
        return value(static_cast<int64_t>(n));
    }
    JsonWriter& value(double d);
    JsonWriter& null();
    // key(k).value(v)
    template <typename T>
    JsonWriter& field(std::string_view k, const T& v) {
        key(k);
        return value(v);
    }

    const std::string& str() const { return out_; }

    static std::string escape(std::string_view s);

  private:
    void before_value();
    std::string out_;
    std::vector<bool> first_;  // per open container: no element written yet
    bool after_key_ = false;
};

}  // namespace lv::persist
