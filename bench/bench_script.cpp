// Interpreter throughput: runs of immediate instructions through the real dispatcher and
// handlers, and the cost of the read record when it already holds many labels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "game/dispatcher.h"
#include "game/engine.h"
#include "persist/byte_writer.h"
#include "platform/headless/headless_platform.h"
#include "script/instruction_set.h"

namespace {

using namespace lv;
using namespace lv::script;

class Code {
  public:
    void op(uint8_t opcode) { bytes.put_u8(opcode); }
    void op(uint8_t opcode, int32_t value) {
        op(opcode);
        bytes.put_i32(value);
    }
    void label(int32_t number) { labels.push_back({number, static_cast<int32_t>(bytes.size())}); }
    std::vector<uint8_t> finish() {
        persist::ByteWriter out = bytes;
        for (const auto& l : labels) {
            out.put_i32(l.label);
            out.put_i32(l.offset);
        }
        out.put_u32(static_cast<uint32_t>(bytes.size()));
        out.put_u8(0);
        return out.take();
    }
    persist::ByteWriter bytes;
    std::vector<LabelEntry> labels;
};

// One conditional flag store: the value, a comparison, the conditional and the pop.
constexpr int kGroupSize = 6;
void condition(Code& c) {
    c.op(op::Push, 9);
    c.op(op::Push, 5);
    c.op(op::Push, 3);
    c.op(op::Greater);
    c.op(op::IfTrue);
    c.op(op::PopFlag, 7);
}

// `labels` labels of `groups` condition tests each, chained by GOTO; the last ends.
std::vector<uint8_t> scenario(int labels, int groups, int64_t& instructions) {
    Code c;
    instructions = 0;
    for (int l = 0; l < labels; ++l) {
        c.label(l);
        for (int g = 0; g < groups; ++g) condition(c);
        if (l + 1 < labels)
            c.op(op::GotoLabel, l + 1);
        else
            c.op(op::End);
        instructions += groups * kGroupSize + 1;
    }
    return c.finish();
}

struct Fixture {
    explicit Fixture(const std::vector<uint8_t>& data) {
        engine.script.load_decoded(data);
        engine.settings.auto_save_on = 0;
    }
    // One pass from label 0 to END, as the tick would run it.
    void run() {
        engine.script.jump_to_label(0);
        lv::game::reset_interpreter(engine);
        lv::game::dispatch_next(engine);
        while (!engine.run_mode()) {
        }
    }
    platform::HeadlessPlatform platform;
    Engine engine{platform, EngineOptions{.headless = true, .soundfont = {}, .save_folder = {}}};
};

void BM_ImmediateInstructions(benchmark::State& state) {
    int64_t per_run = 0;
    Fixture f(scenario(1, 2000, per_run));
    f.run();  // the read record is filled once, as after the first play
    for (auto _ : state) f.run();
    state.SetItemsProcessed(state.iterations() * per_run);
}
BENCHMARK(BM_ImmediateInstructions);

// Dispatch across many label changes with a read record of 1 or 2000 labels before the
// scenario's own: the record's index keeps the two alike.
void BM_DispatchWithReadRecord(benchmark::State& state) {
    int64_t per_run = 0;
    Fixture f(scenario(200, 2, per_run));
    std::vector<ReadEntry> earlier;
    for (int64_t i = 0; i < state.range(0); ++i)
        earlier.push_back({static_cast<int32_t>(100000 + i), 50});
    f.engine.read_map.assign(earlier);
    f.run();
    for (auto _ : state) f.run();
    state.SetItemsProcessed(state.iterations() * per_run);
    state.counters["read_map"] = static_cast<double>(f.engine.read_map.size());
}
BENCHMARK(BM_DispatchWithReadRecord)->Arg(1)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
