// Rollback on the sample game (the real engine, headless platform): the sample is played
// from a new game, pressing keys as a player would (the first item of every choice and
// map, Enter at every message), to its end and again down the other branches, until 200
// stops have been seen. Then:
//   snapshot        taking one stop (the save's state, the log, auto-advance)
//   back_one_stop   showing a kept stop again and the tick that rebuilds its screen: the
//                   state restored, the pictures reloaded from the archive, the layers drawn
//   picture_reload  the part of it that reloads the pictures from the archive
//   stops_memory    200 stops (bytes), each shared piece counted once: the stops of the
//                   plays in one history, their messages in one log, as one long play
//                   that passed them all would keep them
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "game/engine.h"
#include "game/load_modes.h"
#include "platform/headless/headless_platform.h"

namespace {

namespace fs = std::filesystem;
using lv::platform::InputEvent;
namespace vk = lv::platform::vk;

constexpr size_t kStops = 200;

InputEvent key_event(InputEvent::Type type, int code) {
    InputEvent ev;
    ev.type = type;
    ev.vk = code;
    return ev;
}

// A copy of the sample game (the run writes its sys_.dat) played until kStops stops are
// kept or the story leaves its scenes.
class SamplePlay {
  public:
    SamplePlay()
        : dir_(fs::temp_directory_path() /
               ("lv-bench-rollback-" + std::to_string(std::random_device{}()))) {
        std::error_code ec;
        fs::copy(LV_SAMPLE_GAME, dir_, fs::copy_options::recursive, ec);
        if (ec) return;
        old_ = fs::current_path();
        fs::current_path(dir_);
        lv::EngineOptions o;
        o.headless = true;
        engine_ = std::make_unique<lv::Engine>(platform_, o);
        platform_.open_window("bench", 640, 480);
        if (!engine_->start_up()) return;
        engine_->return_to_title();
        engine_->new_game();
        play();
    }
    ~SamplePlay() {
        if (engine_) {
            engine_->destroy_window();
            engine_.reset();
            platform_.release_waiters();
            fs::current_path(old_);
        }
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    SamplePlay(const SamplePlay&) = delete;
    SamplePlay& operator=(const SamplePlay&) = delete;

    bool ok() const { return engine_ && engine_->rollback.size() >= 2; }
    lv::Engine& engine() { return *engine_; }
    // Every stop the plays passed, as one play would have kept them.
    const lv::game::RollbackHistory& all_stops() const { return all_; }
    void tick(std::initializer_list<InputEvent> events = {}) {
        for (const InputEvent& ev : events) platform_.push_event(ev);
        InputEvent ev;
        while (platform_.poll_event(ev)) engine_->on_event(ev);
        engine_->tick();
    }

  private:
    void play() {
        engine_->settings.confirm_new_game = 0;
        all_.set_depth(static_cast<int>(kStops));
        int arrow = vk::Down;
        size_t seen = 0;
        for (int t = 0, plays = 0; t < 100000 && all_.size() < kStops && plays < 12; ++t) {
            if (engine_->rollback.size() != seen) {
                seen = engine_->rollback.size();
                if (seen > 0) keep(engine_->rollback.at(seen - 1));
            }
            // The story over: again from the start, down the other branches.
            if (t > 200 && !lv::game::saveable_mode(engine_->mode_id)) {
                if (all_.size() >= kStops) break;
                ++plays;
                arrow = arrow == vk::Down ? vk::Up : vk::Down;
                engine_->new_game();
                seen = 0;
                t = 0;
            }
            switch (t % 8) {
                case 0: {
                    InputEvent away;
                    away.type = InputEvent::Type::MouseMove;
                    away.x = 630;
                    away.y = 5;
                    tick({away});
                    break;
                }
                case 2:
                    tick({key_event(InputEvent::Type::KeyDown, arrow)});
                    break;
                case 3:
                    tick({key_event(InputEvent::Type::KeyUp, arrow)});
                    break;
                case 5:
                    tick({key_event(InputEvent::Type::KeyDown, vk::Return)});
                    break;
                case 6:
                    tick({key_event(InputEvent::Type::KeyUp, vk::Return)});
                    break;
                default:
                    tick();
            }
        }
    }

    // A new stop of the play into all_, its newest message into the one long log.
    void keep(const lv::game::RollbackStop& stop) {
        const lv::game::MessageLog& log = stop.log;
        if (!log.empty() && log.shared(log.size() - 1) != last_message_) {
            last_message_ = log.shared(log.size() - 1);
            long_log_.add(*last_message_);
        }
        all_.record(stop.save_data(), long_log_, stop.auto_advance);
    }

    fs::path dir_, old_;
    lv::platform::HeadlessPlatform platform_;
    std::unique_ptr<lv::Engine> engine_;
    lv::game::RollbackHistory all_;
    lv::game::MessageLog long_log_;
    lv::game::MessageLog::Shared last_message_;
};

SamplePlay& sample() {
    static SamplePlay play;
    return play;
}

void snapshot(benchmark::State& state) {
    SamplePlay& play = sample();
    if (!play.ok()) return state.SkipWithError("the sample game kept no stops");
    lv::Engine& e = play.engine();
    // Recorded into a history of its own, so the play's stops stay as they were.
    lv::game::RollbackHistory history;
    for (auto _ : state) {
        history.record(e.save_data(0), e.message_log, e.auto_advance);
        benchmark::ClobberMemory();
    }
    state.counters["log_entries"] = static_cast<double>(e.message_log.size());
}

void back_one_stop(benchmark::State& state) {
    SamplePlay& play = sample();
    if (!play.ok()) return state.SkipWithError("the sample game kept no stops");
    lv::Engine& e = play.engine();
    const size_t newest = e.rollback.size() - 1;
    size_t i = 0;
    for (auto _ : state) {
        // Two neighbouring stops in turn: each step shows another state than the last.
        const size_t index = newest - 1 - (i++ % 2);
        e.rollback.show(index);
        e.show_stop(e.rollback.at(index), false);
        e.run_mode();  // the rebuild: pictures drawn, the screen presented
        benchmark::ClobberMemory();
    }
}

void picture_reload(benchmark::State& state) {
    SamplePlay& play = sample();
    if (!play.ok()) return state.SkipWithError("the sample game kept no stops");
    lv::Engine& e = play.engine();
    const size_t newest = e.rollback.size() - 1;
    size_t i = 0;
    for (auto _ : state) {
        const size_t index = newest - 1 - (i++ % 2);
        e.compositor.restore_picture_block(e.rollback.at(index).data.picture);
        benchmark::ClobberMemory();
    }
}

void stops_memory(benchmark::State& state) {
    SamplePlay& play = sample();
    if (!play.ok()) return state.SkipWithError("the sample game kept no stops");
    const lv::game::RollbackHistory& h = play.all_stops();
    for (auto _ : state) benchmark::DoNotOptimize(h.size());
    const size_t bytes = h.memory_bytes();
    state.counters["stops"] = static_cast<double>(h.size());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["bytes_per_stop"] = static_cast<double>(bytes) / static_cast<double>(h.size());
    state.counters["log_entries"] = static_cast<double>(h.at(h.size() - 1).log.size());
}

}  // namespace

BENCHMARK(snapshot)->Unit(benchmark::kMicrosecond);
BENCHMARK(back_one_stop)->Unit(benchmark::kMicrosecond);
BENCHMARK(picture_reload)->Unit(benchmark::kMicrosecond);
BENCHMARK(stops_memory)->Iterations(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
