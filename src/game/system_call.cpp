// Instruction 37: engine functions selected by the first of a list of string arguments.
// Numbers arrive as decimal texts.
#include <string>
#include <vector>

#include "game/ending_modes.h"
#include "game/game_support.h"
#include "game/instruction_handlers.h"
#include "game/map_modes.h"
#include "script/decimal_value.h"

namespace lv::game {

namespace {

constexpr int kClosedFlags = 700;    // 700..707: the eight map destinations closed
constexpr int kSelectorFlags = 710;  // 710..717: which entry pair each destination takes
constexpr int kDestinations = 8;

// "スクリプト異常\nシステムコール" and the sub-operation's digit in full width.
void report_missing_arguments(Engine& e, int32_t sub) {
    static const char* const digits[] = {"０", "１", "２", "３", "４",
                                         "５", "６", "７", "８", "９"};
    std::string text = "スクリプト異常\nシステムコール";
    if (sub >= 0 && sub <= 9) text += digits[sub];
    e.message_box(text);
}

struct Call {
    Engine& e;
    std::vector<std::string> args;  // Shift-JIS, as read
    // A mode was installed that continues the script itself: no dispatch follows.
    bool mode_started = false;
    int32_t value(size_t i) const { return script::decimal_value(args[i]); }
    // A string the call may lack reads as empty (its value 0).
    std::string arg(size_t i) const { return i < args.size() ? args[i] : std::string(); }
    int32_t value_or_zero(size_t i) const { return i < args.size() ? value(i) : 0; }
};

// Subs 1 and 5: (name, label) pairs after the sub number; with only seven pairs the
// eighth destination is empty. Sub 6: four strings per destination, the first pair when
// its selector flag is set, else the second.
bool start_map(Call& c, int32_t sub) {
    const size_t n = c.args.size();
    const size_t needed = sub == 6 ? 33 : 15;
    if (n < needed) {
        report_missing_arguments(c.e, sub);
        return true;
    }
    auto& destinations = c.e.map_destinations;
    for (size_t k = 0; k < destinations.size(); ++k) {
        size_t first = 1 + 2 * k;
        if (sub == 6) {
            first = 1 + 4 * k;
            if (c.e.flags.normal(kSelectorFlags + static_cast<int32_t>(k)) == 0) first += 2;
        }
        destinations[k] = {c.arg(first), c.value_or_zero(first + 1)};
    }
    game::start_map(c.e, sub);
    c.mode_started = true;
    return true;
}

// Moves to a label picked by a map flag and marks it visited. As a call, the position
// after the system call is pushed first.
void branch(Call& c, int32_t target, bool as_call) {
    if (as_call) {
        c.e.call_stack.push(c.e.script.position_pair());
        c.e.script.jump_to_label(target);
    } else {
        c.e.script.jump_to_position(target, 0);
    }
    c.e.flags.set_map(target, 1);
}

// Sub 3. Returns false when the script was stopped.
bool branch_on_map_flag(Call& c) {
    const size_t n = c.args.size();
    if (n == 2) {
        const int32_t x = c.value(1);
        if (!check_flag_index(c.e, x, "システムコール3")) return false;
        c.e.flags.set_normal(0, c.e.flags.map(x));
    } else if (n == 4 || n == 5) {
        const size_t first = n - 3;
        const bool as_call = n == 5 && c.value(1) != 0;
        const int32_t x = c.value(first);
        if (!check_flag_index(c.e, x, "システムコール3")) return false;
        branch(c, c.e.flags.map(x) != 0 ? c.value(first + 1) : c.value(first + 2), as_call);
    } else {
        report_missing_arguments(c.e, 3);
    }
    return true;
}

// Sub 9: whether normal flag X holds a maximum of flags lo..hi (counted unsigned).
bool maximum_test(Call& c) {
    if (c.args.size() < 4) {
        report_missing_arguments(c.e, 9);
        return true;
    }
    const int32_t x = c.value(1);
    const auto lo = static_cast<uint32_t>(c.value(2));
    const auto hi = static_cast<uint32_t>(c.value(3));
    if (!check_flag_index(c.e, x, "システムコール9")) return false;
    if (lo <= hi && !check_flag_index(c.e, hi, "システムコール9")) return false;
    int32_t result = 1;
    for (uint32_t j = lo; lo <= hi && j <= hi; ++j) {
        if (j == static_cast<uint32_t>(x)) continue;
        if (c.e.flags.normal(x) < c.e.flags.normal(static_cast<int32_t>(j))) {
            result = 0;
            break;
        }
    }
    c.e.flags.set_normal(0, result);
    return true;
}

// Sub 2: the ending takes over; no dispatch follows.
bool start_ending(Call& c) {
    if (c.args.size() < 2) {
        report_missing_arguments(c.e, 2);
        return true;
    }
    game::start_ending(c.e, c.value(1));
    c.mode_started = true;
    return true;
}

// Runs the sub-operation; false when the script was stopped (no dispatch follows).
bool run(Call& c) {
    const size_t n = c.args.size();
    const int32_t sub = c.value(0);
    auto& flags = c.e.flags;
    switch (sub) {
        case 0:
            // Exactly three strings: the two date pictures the overlay fades in.
            if (n != 3) {
                report_missing_arguments(c.e, 0);
                return true;
            }
            c.e.compositor.set_date(std::string_view(c.args[1]), std::string_view(c.args[2]));
            return true;
        case 1:
            return start_map(c, 1);
        case 2:
            return start_ending(c);
        case 3:
            return branch_on_map_flag(c);
        case 4: {
            const int32_t v = n >= 2 ? c.value(1) : 0;
            for (int k = 0; k < kDestinations; ++k) {
                flags.set_normal(kClosedFlags + k, v);
                flags.set_normal(kSelectorFlags + k, v);
            }
            return true;
        }
        case 5:
            return start_map(c, 5);
        case 6:
            return start_map(c, 6);
        case 7: {
            int32_t all_closed = 1;
            for (int k = 0; k < kDestinations; ++k)
                if (flags.normal(kClosedFlags + k) == 0) all_closed = 0;
            flags.set_normal(0, all_closed);
            return true;
        }
        case 8:
            if (n < 3) {
                report_missing_arguments(c.e, 8);
                return true;
            }
            if (!check_flag_index(c.e, c.value(1), "システムコール8")) return false;
            flags.set_map(c.value(1), static_cast<uint8_t>(c.value(2)));
            return true;
        case 9:
            return maximum_test(c);
        case 10:
            c.e.force_voice = true;
            return true;
        default:
            return true;
    }
}

}  // namespace

bool op_system_call(Engine& e) {
    write_debug_text(e, script::op::SystemCall);
    Call call{e, {}};
    const int count = e.script.read_byte();
    call.args.resize(count);
    for (auto& s : call.args) e.script.read_string(s);
    if (operands_overran(e)) return true;
    if (e.execute_flag) {
        if (call.args.empty()) return stop_script(e, "引数のないシステムコールです");
        if (!run(call)) return true;
        if (call.mode_started) return false;
    }
    return continue_script(e);
}

}  // namespace lv::game
