#pragma once
// A small story game played in-process to its second message, with a save in slot 0 and a
// quick save made at the first: a write replaces files that are there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/engine.h"
#include "persist/pending_replacements.h"
#include "persist/save_file.h"
#include "story_game.h"
#include "support/engine_run.h"

namespace lv::test {

class PlayedGame : public EngineRun {
  public:
    explicit PlayedGame(const std::string& dir) : EngineRun(dir, "durable"), dir_(dir) {
        engine().new_game();
        go_to_message(1);
        EXPECT_TRUE(engine().save_game(engine().save_path("SAVE0dat"), 1));
        engine().quick_save();
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + persist::kQuickSaveFileName));
        go_to_message(2);
    }
    static std::string make(const std::string& name) {
        story::GameOptions o;
        o.message_speed = 0;
        return story::make_game(name, story::kTwoLinesScene, o);
    }

  private:
    void go_to_message(size_t n) {
        for (int guard = 0; guard < 2000; ++guard) {
            const bool waiting = engine().mode_id == 17;
            if (waiting && engine().message_log.size() == n) return;
            if (waiting)
                click(300, 200);
            else
                tick();
        }
        FAIL() << "message " << n << " never waited for a click";
    }
    std::string dir_;
};

// While it lives, the writes' flushes and renames finish on later ticks (or, off, every
// step in the write).
class Deferring {
  public:
    explicit Deferring(bool on) { persist::defer_replacements(on); }
    ~Deferring() { persist::defer_replacements(false); }
    Deferring(const Deferring&) = delete;
    Deferring& operator=(const Deferring&) = delete;
};

// Ticks the engine's file writes on (as each tick does first) until none is pending.
inline void settle_writes(Engine& e) {
    for (int tick = 0; persist::pending_replacements() > 0; ++tick) {
        ASSERT_LT(tick, 20000) << "a replacement never finished";
        e.settle_file_writes();
        if (persist::pending_replacements() > 0) ::usleep(100);
    }
}

}  // namespace lv::test
