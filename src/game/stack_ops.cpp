// The value stack instructions: push and drop, arithmetic, comparisons, logic and the
// two conditionals that make the next instruction depend on the top value.
#include "game/game_support.h"
#include "game/instruction_handlers.h"

namespace lv::game {

namespace {

// Two-operand instructions: b is the top, a the element below; both are replaced by the
// result. `short_result` is what is pushed when fewer than two elements are there
// (comparisons push 0, arithmetic and logic push nothing).
template <typename F>
bool binary(Engine& e, uint8_t opcode, F f, bool push_when_short) {
    int32_t result = 0;
    bool pushed = false;
    if (e.execute_flag) {
        auto& s = e.value_stack;
        if (s.size() >= 2) {
            const int32_t b = *s.pop();
            const int32_t a = *s.pop();
            result = f(a, b);
            s.push(result);
            pushed = true;
        } else if (push_when_short) {
            s.push(0);
            pushed = true;
        }
    }
    continue_script(e);
    if (pushed) write_debug_text(e, opcode, result);
    return false;
}

// Wrapping 32-bit arithmetic, without the undefined behaviour of signed overflow.
int32_t wrap_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t wrap_sub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

bool conditional(Engine& e, uint8_t opcode, bool run_when_non_zero) {
    const bool was_executing = e.execute_flag;
    dispatch_next(e);
    auto& s = e.value_stack;
    if (s.empty()) {
        e.execute_flag = true;
        return false;
    }
    if (!was_executing) {
        e.execute_flag = true;
    } else {
        const int32_t top = *s.pop();
        e.execute_flag = (top != 0) == run_when_non_zero;
    }
    write_debug_text(e, opcode);
    return false;
}

}  // namespace

bool op_push(Engine& e) {
    const int32_t value = e.script.read_int();
    if (operands_overran(e)) return true;
    if (e.execute_flag) e.value_stack.push(value);
    continue_script(e);
    write_debug_text(e, script::op::Push, value);
    return false;
}

bool op_drop(Engine& e) {
    if (e.execute_flag) e.value_stack.pop();
    return continue_script(e);
}

bool op_add(Engine& e) {
    return binary(e, script::op::Add, wrap_add, false);
}
bool op_sub(Engine& e) {
    return binary(e, script::op::Sub, wrap_sub, false);
}
bool op_equal(Engine& e) {
    return binary(
        e, script::op::Equal, [](int32_t a, int32_t b) { return int32_t{a == b}; }, true);
}
bool op_greater(Engine& e) {
    return binary(
        e, script::op::Greater, [](int32_t a, int32_t b) { return int32_t{a > b}; }, true);
}
bool op_less(Engine& e) {
    return binary(
        e, script::op::Less, [](int32_t a, int32_t b) { return int32_t{a < b}; }, true);
}
bool op_and(Engine& e) {
    return binary(
        e, script::op::And, [](int32_t a, int32_t b) { return int32_t{a != 0 && b != 0}; }, false);
}
bool op_or(Engine& e) {
    return binary(
        e, script::op::Or, [](int32_t a, int32_t b) { return int32_t{a != 0 || b != 0}; }, false);
}

bool op_not(Engine& e) {
    if (e.execute_flag && !e.value_stack.empty()) {
        int32_t& top = e.value_stack.top();
        top = top == 0 ? 1 : 0;
    }
    return continue_script(e);
}

bool op_if_true(Engine& e) {
    return conditional(e, script::op::IfTrue, true);
}
bool op_if_false(Engine& e) {
    return conditional(e, script::op::IfFalse, false);
}

}  // namespace lv::game
