// One tick of the message typing effect: the whole text so far redrawn with slot 0,
// gray 8 and shadow, as the message mode does every frame. Measured with the glyph
// cache on (the default) and off (every character rasterised afresh by FreeType).
#include <benchmark/benchmark.h>

#include <string>

#include "graphics/surface.h"
#include "persist/shift_jis.h"
#include "text/text_renderer.h"

namespace {

using lv::text::TextRenderer;

// 100 characters on two lines of 50.
constexpr const char* kMessage =
    "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で"
    "ニャー\n"
    "ニャー泣いていた事だけは記憶している。吾輩はここで始めて人間というものを見た。しかもあとで聞く"
    "とそれ";
constexpr int kCharacters = 100;
constexpr double kFrameSeconds = 1.0 / 30;

void message_tick(benchmark::State& state) {
    const bool cached = state.range(0) != 0;
    const std::string face = lv::persist::utf8_to_sjis("ＭＳ ゴシック").value_or("");
    const std::string text = lv::persist::utf8_to_sjis(kMessage).value_or("");
    TextRenderer renderer;
    constexpr int kHeights[] = {23, 23, 32, 48, 17, 14};
    for (int id = 0; id < 6; ++id) renderer.define_font(kHeights[id], face, 0, id);
    renderer.select_font(0);
    renderer.set_glyph_format(lv::text::kGray8Bitmap);
    renderer.set_shadow(true);
    renderer.set_cache_enabled(cached);
    // Wide enough for 50 full-width characters of slot 0 on a line.
    lv::graphics::Surface surface(1120, 120);
    renderer.set_target(&surface);
    const uint32_t end = renderer.draw_text_upto(10, 10, 1100, 100, text, kCharacters, true);
    if (end != text.size() + 1) state.SkipWithError("the message does not fit its two lines");
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            renderer.draw_text_upto(10, 10, 1100, 100, text, kCharacters, true));
        benchmark::ClobberMemory();
    }
    // How many such ticks fit into one 33.33 ms frame; staying under 3 % of a frame
    // means at least 33.3.
    state.counters["ticks_per_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFrameSeconds, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(message_tick)->ArgName("cache")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
