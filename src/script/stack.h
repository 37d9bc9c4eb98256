#pragma once
// The interpreter's two stacks. Both grow without bound; storage is kept between uses so
// that a running script allocates only when a stack reaches a new depth.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "script/script_position.h"

namespace lv::script {

template <typename T>
class Stack {
  public:
    Stack() { items_.reserve(64); }

    void push(T value) { items_.push_back(value); }
    // The top element, removed; nothing when empty.
    std::optional<T> pop() {
        if (items_.empty()) return std::nullopt;
        T v = items_.back();
        items_.pop_back();
        return v;
    }
    const T& top() const { return items_.back(); }  // only when !empty()
    T& top() { return items_.back(); }
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }
    void clear() { items_.clear(); }
    // Bottom first.
    const std::vector<T>& items() const { return items_; }
    void assign(std::vector<T> items) { items_ = std::move(items); }

  private:
    std::vector<T> items_;
};

using ValueStack = Stack<int32_t>;
using CallStack = Stack<ScriptPosition>;

}  // namespace lv::script
