/*
 * Keeps the story's stops in a deque, oldest first. Each stop holds a save's fields, a flag block
 * that may be shared and a copy of the message log. position_ counts the stops newer than the one
 * shown. record discards any such newer stops, appends the new one and trims the oldest once
 * depth_ is exceeded. save_data rebuilds a full save from a stop, and memory_bytes estimates what
 * all stops hold, counting shared pieces once.
 */
#include "game/rollback_history.h"

#include <algorithm>
#include <unordered_set>

namespace lv::game {

namespace {

RollbackFields fields_of(const persist::SaveData& d) {
    return {d.mode_id,     d.force_voice, d.value_stack,  d.call_stack,   d.map_destinations,
            d.choice_list, d.font_slot,   d.speaker_name, d.message_text, d.script_position,
            d.last_opcode, d.picture,     d.music,        d.voice};
}

}  // namespace

persist::SaveData RollbackStop::save_data() const {
    persist::SaveData d;
    d.mode_id = data.mode_id;
    d.force_voice = data.force_voice;
    // The flag arrays are filled in only when the stop holds a flag block.
    if (flags) {
        d.normal_flags = flags->normal;
        d.map_flags = flags->map;
    }
    d.value_stack = data.value_stack;
    d.call_stack = data.call_stack;
    d.map_destinations = data.map_destinations;
    d.choice_list = data.choice_list;
    d.font_slot = data.font_slot;
    d.speaker_name = data.speaker_name;
    d.message_text = data.message_text;
    d.script_position = data.script_position;
    d.last_opcode = data.last_opcode;
    d.picture = data.picture;
    d.music = data.music;
    d.voice = data.voice;
    return d;
}

void RollbackHistory::set_depth(int depth) {
    depth_ = std::max(depth, 0);
    trim();
}

void RollbackHistory::record(const persist::SaveData& data, const MessageLog& log,
                             bool auto_advance) {
    if (!on()) return;
    drop_future();
    RollbackStop stop;
    stop.data = fields_of(data);
    // When the flags are equal, the stop reuses the previous stop's block, so a run of stops with
    // unchanged flags holds a single copy.
    const RollbackFlags* before = stops_.empty() ? nullptr : stops_.back().flags.get();
    if (before && before->normal == data.normal_flags && before->map == data.map_flags) {
        stop.flags = stops_.back().flags;
    } else {
        auto flags = std::make_shared<RollbackFlags>();
        flags->normal = data.normal_flags;
        flags->map = data.map_flags;
        stop.flags = std::move(flags);
    }
    stop.log = log;
    stop.auto_advance = auto_advance;
    stops_.push_back(std::move(stop));
    trim();
}

void RollbackHistory::clear() {
    stops_.clear();
    position_ = 0;
}

void RollbackHistory::show(std::size_t index) {
    if (index >= stops_.size()) return;
    // The index counts from the oldest stop and the position from the newest: with 5 stops,
    // show(1) sets position_ to 3. An out-of-range index changes nothing.
    position_ = static_cast<int>(stops_.size() - 1 - index);
}

void RollbackHistory::keep_backlog(std::size_t index, std::optional<int> top) {
    if (index < stops_.size()) stops_[index].backlog_top = top;
}

void RollbackHistory::drop_future() {
    // Pops one newest stop per step until the shown stop is the newest: position 2 of 5 stops
    // leaves 3.
    for (; position_ > 0; --position_) stops_.pop_back();
}

std::optional<std::size_t> RollbackHistory::stop_of(const MessageLog::Shared& entry) const {
    // The first stop after a message is its click wait; a choice or map after it keeps the
    // same log.
    for (std::size_t i = 0; i < stops_.size(); ++i) {
        const MessageLog& log = stops_[i].log;
        if (!log.empty() && log.shared(log.size() - 1) == entry) return i;
    }
    return std::nullopt;
}

void RollbackHistory::trim() {
    // Depth 0 empties the deque, and position_ then becomes max(0, -1) = 0.
    while (stops_.size() > static_cast<std::size_t>(depth_)) {
        stops_.pop_front();
        // The stop shown stays shown; when it was the one dropped the oldest left is.
        position_ = std::min(position_, std::max(0, static_cast<int>(stops_.size()) - 1));
    }
}

std::size_t RollbackHistory::memory_bytes() const {
    const auto text = [](const std::string& s) {
        // Short texts live inside the string object.
        return s.capacity() > 15 ? s.capacity() + 1 : 0;
    };
    std::unordered_set<const void*> counted;
    std::size_t bytes = 0;
    for (const RollbackStop& s : stops_) {
        const RollbackFields& d = s.data;
        bytes += sizeof(RollbackStop);
        bytes += text(d.speaker_name) + text(d.message_text);
        bytes += d.value_stack.capacity() * sizeof(int32_t);
        bytes += d.call_stack.capacity() * sizeof(persist::SavedPosition);
        for (const auto& m : d.map_destinations) bytes += text(m.name);
        bytes += d.choice_list.capacity() * sizeof(persist::SavedChoice);
        for (const auto& c : d.choice_list) bytes += text(c.text);
        for (const auto& l : d.picture.layers) bytes += text(l.name);
        for (const auto& date : d.picture.dates) bytes += text(date);
        // The control block and the flags, once for all the stops sharing them.
        if (counted.insert(s.flags.get()).second) bytes += sizeof(RollbackFlags) + 16;
        // Every stop pays for its own array of entry pointers, but each entry is counted only once
        // across all stops.
        bytes += s.log.size() * sizeof(MessageLog::Shared);
        for (std::size_t i = 0; i < s.log.size(); ++i) {
            const MessageLog::Shared& e = s.log.shared(i);
            if (counted.insert(e.get()).second)
                bytes += sizeof(MessageLogEntry) + 16 + text(e->text);
        }
    }
    return bytes;
}

}  // namespace lv::game
