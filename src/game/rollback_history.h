#pragma once
// The stops of the story kept for going back: at every click wait, choice and map, what a
// save taken there would hold, plus what the screen shows that a save does not (the message
// log, auto-advance). The oldest stop goes once `depth` are kept.
//
// Each stop costs what its data needs: the flag arrays (10 KB, rarely changed between two
// stops) are shared with the stop before when they are equal, the log's entries are shared
// with the live log, and the picture is kept as the archive entries and colours it came
// from, as saves keep it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/message_log.h"
#include "persist/save_file.h"

namespace lv::game {

struct RollbackFlags {
    std::array<int32_t, persist::kSaveFlagCount> normal{};
    std::array<uint8_t, persist::kSaveFlagCount> map{};
    bool operator==(const RollbackFlags&) const = default;
};

// A save's fields but its flags (SaveData holds them in place, 10 KB a stop).
struct RollbackFields {
    uint8_t mode_id = 0;
    bool force_voice = false;
    std::vector<int32_t> value_stack;
    std::vector<persist::SavedPosition> call_stack;
    std::array<persist::SavedMapDestination, persist::kSaveMapDestinationCount> map_destinations{};
    std::vector<persist::SavedChoice> choice_list;
    int32_t font_slot = 0;
    std::string speaker_name;
    std::string message_text;
    persist::SavedPosition script_position;
    uint8_t last_opcode = 0;
    persist::PictureBlock picture;
    int32_t music = -1;
    int32_t voice = -1;
};

struct RollbackStop {
    RollbackFields data;
    std::shared_ptr<const RollbackFlags> flags;
    MessageLog log;
    bool auto_advance = false;
    // The backlog's first entry shown when the player last left this stop with the backlog
    // open over it; none when it was closed.
    std::optional<int> backlog_top;
    // The whole save as the save file would hold it (no comment: a save takes its own).
    persist::SaveData save_data() const;
};

class RollbackHistory {
  public:
    // Keeps at most `depth` stops (0: none; records nothing); older ones go at once.
    void set_depth(int depth);
    int depth() const { return depth_; }
    bool on() const { return depth_ > 0; }

    // A new stop of the live story, the newest. A stop shown from the past (position > 0)
    // loses the recorded future first: the story runs on live from the stop shown.
    void record(const persist::SaveData& data, const MessageLog& log, bool auto_advance);
    void clear();

    std::size_t size() const { return stops_.size(); }
    const RollbackStop& at(std::size_t i) const { return stops_[i]; }  // 0 = the oldest

    // How many stops are newer than the one shown: 0 while the live story is shown.
    int position() const { return position_; }
    // The stop shown now: index into the stops. Meaningful while size() > 0.
    std::size_t shown() const { return stops_.size() - 1 - static_cast<std::size_t>(position_); }
    // Shows stop `index` from now on (the engine restores it).
    void show(std::size_t index);
    // Stop `index` is left with the backlog open at entry `top` (none: closed).
    void keep_backlog(std::size_t index, std::optional<int> top);
    // The live story goes on from the stop shown: the recorded future goes.
    void drop_future();

    // The first stop whose log ends with `entry`: the one that showed it; none when gone.
    std::optional<std::size_t> stop_of(const MessageLog::Shared& entry) const;

    // The bytes the stops hold on the heap and in place, each shared piece counted once.
    std::size_t memory_bytes() const;

  private:
    void trim();
    std::deque<RollbackStop> stops_;
    int depth_ = 200;
    int position_ = 0;
};

}  // namespace lv::game
