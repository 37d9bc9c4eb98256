// The per-tick costs of the story that matter for the frame budget, measured on the
// real engine (headless platform) over a small game made here: an ordinary typing tick of
// the message mode (restore the window rectangle, draw the window and the name, draw the
// text so far, present the window rectangle), a transition tick (crossfade of the
// whole frame, the window over it, present the whole screen) and the ticks of a quick
// save (beside the same save with every file step in its tick). The reference in the
// same run is one plain copy of a whole frame. Each reports how many fit into a 33.33 ms
// frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "authoring/container_writer.h"
#include "authoring/image_archive_writer.h"
#include "authoring/scenario_assembler.h"
#include "game/engine.h"
#include "game/story_modes.h"
#include "graphics/interface_names.h"
#include "persist/pending_replacements.h"
#include "persist/save_file.h"
#include "persist/shift_jis.h"
#include "platform/headless/headless_platform.h"

namespace {

namespace fs = std::filesystem;
namespace names = lv::graphics::names;
using lv::authoring::ImageArchiveEntry;

constexpr double kFrameSeconds = 1.0 / 30;

// How many such ticks fit into one 33.33 ms frame: a share of at most 5 % of the frame is
// at least 20, at most 10 % at least 10.
void count_ticks_per_frame(benchmark::State& state) {
    state.counters["ticks_per_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFrameSeconds, benchmark::Counter::kIsRate);
}

std::string sjis(const char* utf8) {
    return lv::persist::utf8_to_sjis(utf8).value_or("");
}

ImageArchiveEntry picture(std::string name, std::string part, lv::graphics::PixelRect rect,
                          uint32_t colour) {
    return lv::authoring::plain_picture(std::move(name), std::move(part), rect, colour);
}

void write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A game folder: the message window pictures and text areas, a background, a character
// named like the speaker (so the balloon window is drawn), the scenario, the content file.
fs::path make_game() {
    const fs::path dir =
        fs::temp_directory_path() / ("lv-bench-story-" + std::to_string(std::random_device{}()));
    const std::string text = std::string(names::kText) + ".bmp";
    std::vector<ImageArchiveEntry> system;
    system.push_back(
        picture(text, std::string(names::kWindowPlain), {20, 330, 620, 470}, 0xC0203060u));
    system.push_back(
        picture(text, std::string(names::kWindowBalloon), {20, 300, 620, 470}, 0xC0203060u));
    system.push_back(
        picture(text, std::string(names::kNamePlate), {30, 290, 190, 326}, 0xE0604020u));
    system.push_back(picture(text, std::string(names::kNameText), {40, 296, 180, 322}, 0));
    system.push_back(picture(text, std::string(names::kMessageText), {40, 340, 600, 460}, 0));
    std::vector<ImageArchiveEntry> scene;
    scene.push_back(picture("BG.bmp", std::string(names::kNoName), {0, 0, 640, 480}, 0xFF305070u));
    scene.push_back(picture(sjis("ハナ・笑顔.bmp"), std::string(names::kNoName),
                            {220, 60, 420, 480}, 0xFFF0A0B0u));
    std::string error;
    fs::create_directories(dir / "Image");
    if (!lv::authoring::write_image_archive((dir / "Image/sys_c.pcd").string(), system, error) ||
        !lv::authoring::write_image_archive((dir / "Image/image_c.pcd").string(), scene, error))
        std::fprintf(stderr, "bench_story: %s\n", error.c_str());
    // Sixty characters: three lines of the message area.
    const auto assembled = lv::authoring::assemble_scenario(R"(
label 0
    LOAD_PICTURE 0, "BG"
    LOAD_PICTURE 1, "ハナ", "笑顔", "NO NAME"
    TRANSITION_SPEED 0
    DRAW
    TEXT "ハナ「港の灯台に灯りがともるのは十年ぶりなんだって。だから町中が大忙しで、わたしも朝から飾りを運んでいるの。今夜はきっと綺麗だよ。」"
    CLICK_WAIT
    END
)");
    std::vector<uint8_t> block;
    lv::compression::compress_stored(assembled.data, block);
    write(dir / "system/text_data.wbc", block);
    const std::string content = "[speakers]\nnames = [\"ハナ\"]\n";
    write(dir / "content.toml", std::vector<uint8_t>(content.begin(), content.end()));
    return dir;
}

// The engine started on the game, after its first tick (the message is being typed).
class Game {
  public:
    Game() : dir_(make_game()) {
        old_ = fs::current_path();
        fs::current_path(dir_);
        lv::EngineOptions o;
        o.headless = true;
        engine_ = std::make_unique<lv::Engine>(platform_, o);
        platform_.open_window("bench", 640, 480);
        ok_ = engine_->start_up();
        if (!ok_) return;
        engine_->return_to_title();
        engine_->new_game();
        engine_->tick();
        ok_ = engine_->mode_id == lv::game::kMessageMode;
    }
    ~Game() {
        engine_->destroy_window();
        engine_.reset();
        platform_.release_waiters();
        fs::current_path(old_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool ok() const { return ok_; }
    lv::Engine& engine() { return *engine_; }

  private:
    fs::path dir_, old_;
    lv::platform::HeadlessPlatform platform_;
    std::unique_ptr<lv::Engine> engine_;
    bool ok_ = false;
};

void typing_tick(benchmark::State& state) {
    Game game;
    if (!game.ok()) return state.SkipWithError("the game did not reach the message mode");
    lv::Engine& e = game.engine();
    const int shown = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Speed 2 adds one character: `shown` are on screen after the tick.
        e.text_position = shown - 1;
        e.mode_counter = 0;
        benchmark::DoNotOptimize(lv::game::message_display(e));
        benchmark::ClobberMemory();
    }
    if (e.current_mode() != lv::game::message_display)
        state.SkipWithError("the message ended inside the benchmark");
    count_ticks_per_frame(state);
}

void transition_tick(benchmark::State& state) {
    Game game;
    if (!game.ok()) return state.SkipWithError("the game did not reach the message mode");
    lv::Engine& e = game.engine();
    e.compositor.compose_next();
    e.next_transition = 6;  // step 8: every tick blends
    for (auto _ : state) {
        e.mode_counter = 64;
        benchmark::DoNotOptimize(lv::game::transition(e));
        benchmark::ClobberMemory();
    }
    count_ticks_per_frame(state);
}

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// F5 in the message mode: the quick save (the game's state, the picture, the save file and
// sys_.dat) as the tick it is pressed on makes it, plus what the ticks after it spend
// until both files are durable. Argument 0: every step of the writes in the tick (as
// before the background flushes; the reference); 1: the flushes in the background, the
// renames on later ticks. save_tick_us: the median of the tick with F5; later_ticks_us:
// the median of what the ticks after it spend together.
void quick_save_tick(benchmark::State& state) {
    Game game;
    if (!game.ok()) return state.SkipWithError("the game did not reach the message mode");
    lv::Engine& e = game.engine();
    lv::persist::defer_replacements(state.range(0) != 0);
    if (state.range(0) != 0 && !lv::persist::replacements_deferred())
        return state.SkipWithError("no background flushes here");
    std::vector<double> firsts, laters;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        e.quick_save();
        const double first = seconds_since(start);
        double later = 0;
        while (lv::persist::pending_replacements() > 0) {
            ::usleep(1000);
            const Clock::time_point tick = Clock::now();
            e.settle_file_writes();
            later += seconds_since(tick);
        }
        firsts.push_back(first);
        laters.push_back(later);
        state.SetIterationTime(first + later);
    }
    lv::persist::defer_replacements(false);
    if (!fs::is_regular_file(lv::persist::kQuickSaveFileName))
        state.SkipWithError("no quick save was written");
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    state.counters["save_tick_us"] = median(firsts) * 1e6;
    state.counters["later_ticks_us"] = median(laters) * 1e6;
    count_ticks_per_frame(state);
}

// Reference: one opaque copy of a whole frame onto the screen.
void frame_copy_reference(benchmark::State& state) {
    Game game;
    if (!game.ok()) return state.SkipWithError("the game did not reach the message mode");
    lv::Engine& e = game.engine();
    for (auto _ : state) {
        e.compositor.show_frame(e.screen);
        benchmark::ClobberMemory();
    }
    count_ticks_per_frame(state);
}

}  // namespace

BENCHMARK(typing_tick)->ArgName("characters")->Arg(10)->Arg(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(transition_tick)->Unit(benchmark::kMicrosecond);
BENCHMARK(quick_save_tick)
    ->ArgName("deferred")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();
BENCHMARK(frame_copy_reference)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
