// Saving and loading a game: the save file encoded and written (beside the old one, forced
// to the device, renamed over it and the folder forced) and read and parsed, for a realistic full
// state: a long message with its speaker, three choices, used stacks, eight map destinations and
// three layers. The target is at most 2 ms each (wall time for the file operations); "fits_in_2ms"
// is how many such operations fit into 2 ms (at least 1 meets it). The memory-only encode and parse
// show what the file system adds. The references in the same run are the same save written without
// the two syncs (as it was before they were added: what a killed process survives, not a power cut)
// and writing sys_.dat, which the game does after every save.
//
// The game does not make those flushes on its tick: "on_the_tick" is what the ticks spend on
// one save when the kernel flushes in the background (the temporary written and its flush
// submitted; on a later tick the rename and the folder's flush submitted), beside the
// same save with every step in the call (encode_and_write, as tools and the updater write).
// Its counters: write_tick_us, what the tick of the write spends (median); later_ticks_us,
// what the ticks after it spend together until it is durable (median; they poll every
// millisecond); worst_step_us, the most any one of them spent (a loaded machine shows
// its stalls here); until_durable_ms, the wall time until both flushes are done.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "persist/file_operations.h"
#include "persist/pending_replacements.h"
#include "persist/save_file.h"
#include "persist/system_data.h"

namespace {

namespace fs = std::filesystem;
using namespace lv::persist;

constexpr double kTargetSeconds = 0.002;

void count_fits_in_target(benchmark::State& state) {
    state.counters["fits_in_2ms"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kTargetSeconds, benchmark::Counter::kIsRate);
}

// `count` Shift-JIS characters of kana (two bytes each, all above 0x7F).
std::string kana(size_t count) {
    std::string s;
    for (size_t i = 0; i < count; ++i) {
        s.push_back('\x82');
        s.push_back(static_cast<char>(0x9F + i % 80));
    }
    return s;
}

SaveData full_save() {
    std::mt19937 rng(7);
    SaveData d;
    d.comment = std::string(255, 'c');
    d.mode_id = 40;
    d.force_voice = true;
    for (auto& f : d.normal_flags) f = static_cast<int32_t>(rng() % 5);
    for (auto& f : d.map_flags) f = static_cast<uint8_t>(rng() % 2);
    for (int i = 0; i < 64; ++i) d.value_stack.push_back(static_cast<int32_t>(rng()));
    for (int i = 0; i < 16; ++i) d.call_stack.push_back({i * 3, i * 40});
    for (size_t i = 0; i < d.map_destinations.size(); ++i)
        d.map_destinations[i] = {kana(4), static_cast<int32_t>(100 + i)};
    for (uint16_t i = 0; i < 3; ++i) d.choice_list.push_back({kana(20), i});
    d.font_slot = 0;
    d.speaker_name = kana(4);
    d.message_text = kana(600);  // more than the message window can hold
    d.script_position = {120, 4567};
    d.last_opcode = 17;
    d.picture.current_frame = 2;
    d.picture.layers = {{{true, 12, 0, ""}, {true, 40, 0, kana(4)}, {false, -1, 0, ""}}};
    d.picture.dates = {"APR", "D01"};
    d.music = 5;
    d.voice = 1234;
    return d;
}

// What sys_.dat holds late in a play: most of the script read, a full gallery.
SystemData late_system_data() {
    SystemData s;
    s.settings = default_settings({30000, 30000, 30000, 30000});
    for (uint32_t i = 0; i < 2000; ++i) s.read_map.emplace_back(i, 5000 + i);
    for (int i = 0; i < 200; ++i) s.seen_pictures.emplace_back(kana(6), kana(3));
    s.ending_seen = 1;
    return s;
}

class Folder {
  public:
    Folder()
        : path_(fs::temp_directory_path() /
                ("lv-bench-save-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const char* name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

void encode_and_write(benchmark::State& state) {
    Folder dir;
    const SaveData d = full_save();
    const std::string path = dir.file("SAVE5dat");
    for (auto _ : state)
        if (!write_save_file(path, d)) return state.SkipWithError("the save was not written");
    state.counters["bytes"] = static_cast<double>(encode_save(d).size());
    count_fits_in_target(state);
}

// Turns the writers' syncs off while it lives.
class WithoutSyncs : public FileOperationObserver {
  public:
    WithoutSyncs() { observe_file_operations(this); }
    ~WithoutSyncs() override { observe_file_operations(nullptr); }
    void record(const FileOperation&) override {}
    bool syncs() const override { return false; }
};

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// `write` deferred, then moved on as the ticks after it do until it is durable; the time
// of the write and of each move is the iteration's.
template <typename Write>
void on_the_tick(benchmark::State& state, Write write) {
    defer_replacements(true);
    if (!replacements_deferred()) return state.SkipWithError("no background flushes here");
    std::vector<double> firsts, laters;
    double worst = 0, durable = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!write()) return state.SkipWithError("not written");
        const double first = seconds_since(start);
        double later = 0;
        worst = std::max(worst, first);
        while (pending_replacements() > 0) {
            ::usleep(1000);
            const Clock::time_point step = Clock::now();
            advance_replacements();
            const double spent = seconds_since(step);
            later += spent;
            worst = std::max(worst, spent);
        }
        durable += seconds_since(start);
        if (!take_replacement_failures().empty()) return state.SkipWithError("a flush failed");
        firsts.push_back(first);
        laters.push_back(later);
        state.SetIterationTime(first + later);
    }
    defer_replacements(false);
    state.counters["write_tick_us"] = median(firsts) * 1e6;
    state.counters["later_ticks_us"] = median(laters) * 1e6;
    state.counters["worst_step_us"] = worst * 1e6;
    state.counters["until_durable_ms"] =
        durable * 1e3 / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    count_fits_in_target(state);
}

void encode_and_write_on_the_tick(benchmark::State& state) {
    Folder dir;
    const SaveData d = full_save();
    const std::string path = dir.file("SAVE5dat");
    on_the_tick(state, [&] { return write_save_file(path, d); });
}

void encode_and_write_unsynced_reference(benchmark::State& state) {
    WithoutSyncs unsynced;
    encode_and_write(state);
}

void read_and_parse(benchmark::State& state) {
    Folder dir;
    const std::string path = dir.file("SAVE5dat");
    if (!write_save_file(path, full_save())) return state.SkipWithError("no save to read");
    for (auto _ : state) {
        SaveReadResult r = read_save_file(path);
        if (!r) return state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r);
    }
    count_fits_in_target(state);
}

void encode_only(benchmark::State& state) {
    const SaveData d = full_save();
    for (auto _ : state) benchmark::DoNotOptimize(encode_save(d));
    count_fits_in_target(state);
}

void parse_only(benchmark::State& state) {
    const auto bytes = encode_save(full_save());
    for (auto _ : state) benchmark::DoNotOptimize(parse_save(bytes));
    count_fits_in_target(state);
}

// Reference: the sys_.dat write that follows every save.
void system_data_write_reference(benchmark::State& state) {
    Folder dir;
    const SystemData s = late_system_data();
    const std::string path = dir.file("sys_.dat");
    for (auto _ : state)
        if (!save_system_data(path, s, 1)) return state.SkipWithError("sys_.dat not written");
    state.counters["bytes"] = static_cast<double>(serialize_system_data(s, 1).size());
    count_fits_in_target(state);
}

void system_data_write_on_the_tick(benchmark::State& state) {
    Folder dir;
    const SystemData s = late_system_data();
    const std::string path = dir.file("sys_.dat");
    on_the_tick(state, [&] { return save_system_data(path, s, 1); });
}

}  // namespace

BENCHMARK(encode_and_write)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(encode_and_write_on_the_tick)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(encode_and_write_unsynced_reference)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(read_and_parse)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(encode_only)->Unit(benchmark::kMicrosecond);
BENCHMARK(parse_only)->Unit(benchmark::kMicrosecond);
BENCHMARK(system_data_write_reference)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(system_data_write_on_the_tick)->Unit(benchmark::kMicrosecond)->UseManualTime();

BENCHMARK_MAIN();
