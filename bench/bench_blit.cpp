// Full-frame pixel work at 640x480, each next to its reference in the same run:
// alpha-over against pixman's OVER, the crossfade against a pass that only reads two
// frames and writes one, the opaque copy against memcpy, and compose_next against
// memcpy of one frame.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <random>
#include <vector>

#include "graphics/frame_blend.h"
#include "graphics/picture.h"
#include "graphics/pixel_kernels.h"
#include "scene/compositor.h"

namespace {

using lv::graphics::Picture;
using lv::graphics::Surface;

// The frame is 640x480, so kPixels is 307,200, and every benchmark here reports kPixels * 4 =
// 1,228,800 bytes per iteration.
constexpr int kW = 640, kH = 480;
constexpr size_t kPixels = size_t{kW} * kH;

// Rows in thirds: opaque, fully transparent, partly transparent.
Picture thirds_picture() {
    Picture p;
    p.resize(kW, kH);
    std::mt19937 rng(5);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t rgb = rng() & 0x00FFFFFFu;
            // kH / 3 is 160, so rows 0–159 get alpha 255, rows 160–319 get alpha 0, and rows
            // 320–479 get 1 + rng() % 254, which is 1..254. That bottom band is never fully opaque
            // or fully clear.
            const uint32_t a = y < kH / 3 ? 255u : y < 2 * kH / 3 ? 0u : 1 + rng() % 254;
            // The shift binds tighter than the OR, so the alpha lands in the top byte above the 24
            // random colour bits.
            p.pixels()[static_cast<size_t>(y) * kW + x] = a << 24 | rgb;
        }
    return p;
}

Surface noise_surface(uint32_t seed) {
    Surface s(kW, kH);
    std::mt19937 rng(seed);
    // OR with 0xFF000000 forces alpha to 255, so every pixel of these surfaces is opaque and only
    // the colour is random.
    for (size_t i = 0; i < kPixels; ++i) s.pixels()[i] = rng() | 0xFF000000u;
    return s;
}

void set_bytes(benchmark::State& state, size_t per_iteration) {
    // This is called after the timing loop, when iterations() holds the final count.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * per_iteration));
}

void BM_AlphaOver(benchmark::State& state) {
    const Picture src = thirds_picture();
    Surface dst = noise_surface(1);
    for (auto _ : state) {
        // dst is not restored between iterations, so each pass blends onto the output of the one
        // before.
        src.draw(dst, true);
        benchmark::ClobberMemory();
    }
    set_bytes(state, kPixels * 4);
}
BENCHMARK(BM_AlphaOver);

// The same work through one kernel form (0 scalar, 1 SSE2, 2 AVX2).
void BM_AlphaOverKernel(benchmark::State& state) {
    const lv::graphics::PixelKernels* forms[] = {&lv::graphics::scalar_kernels(),
                                                 lv::graphics::sse2_kernels(),
                                                 lv::graphics::avx2_kernels()};
    // DenseRange(0, 2) supplies indices 0..2. The SSE2 and AVX2 entries are pointers, and a null
    // one skips the run with an error.
    const auto* k = forms[state.range(0)];
    if (!k) {
        state.SkipWithError("not available on this processor");
        return;
    }
    const Picture src = thirds_picture();
    Surface dst = noise_surface(1);
    for (auto _ : state) {
        k->alpha_over(dst.pixels(), src.pixels(), kPixels);
        benchmark::ClobberMemory();
    }
    state.SetLabel(k->name);
    set_bytes(state, kPixels * 4);
}
BENCHMARK(BM_AlphaOverKernel)->DenseRange(0, 2);

void BM_PixmanOver(benchmark::State& state) {
    Picture src = thirds_picture();
    Surface dst = noise_surface(1);
    // The pixman images wrap the existing pixel buffers with a stride of kW * 4 = 2560 bytes. Both
    // must be unreferenced before src and dst go away.
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, src.pixels(), kW * 4);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, dst.pixels(), kW * 4);
    for (auto _ : state) {
        // With no mask and all offsets at zero, OVER covers the whole 640x480 frame, the same work
        // as BM_AlphaOver.
        pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, kW, kH);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
    set_bytes(state, kPixels * 4);
}
BENCHMARK(BM_PixmanOver);

void BM_Crossfade(benchmark::State& state) {
    const Surface a = noise_surface(2), b = noise_surface(3);
    Surface out(kW, kH);
    int level = 0;
    for (auto _ : state) {
        lv::graphics::crossfade(out, a, b, level, true);
        // Adding 64 and masking to a byte cycles the level through 0, 64, 128, 192 and back to 0,
        // since (192 + 64) & 255 = 0.
        level = (level + 64) & 255;
        benchmark::ClobberMemory();
    }
    set_bytes(state, kPixels * 4);
}
BENCHMARK(BM_Crossfade);

void BM_CrossfadeChannelWeighting(benchmark::State& state) {
    const Surface a = noise_surface(2), b = noise_surface(3);
    Surface out(kW, kH);
    for (auto _ : state) {
        // The level stays fixed at 128 and the last argument is false, so this form's cost sits
        // beside BM_Crossfade's.
        lv::graphics::crossfade(out, a, b, 128, false);
        benchmark::ClobberMemory();
    }
    set_bytes(state, kPixels * 4);
}
BENCHMARK(BM_CrossfadeChannelWeighting);

// The least a crossfade can cost: read two frames, write one.
void BM_ReadTwoWriteOne(benchmark::State& state) {
    const Surface a = noise_surface(2), b = noise_surface(3);
    Surface out(kW, kH);
    for (auto _ : state) {
        const uint32_t* pa = a.pixels();
        const uint32_t* pb = b.pixels();
        uint32_t* po = out.pixels();
        // OR uses both inputs, so neither read can be dropped, and it adds almost no arithmetic to
        // the two reads and one write.
        for (size_t i = 0; i < kPixels; ++i) po[i] = pa[i] | pb[i];
        benchmark::ClobberMemory();
    }
    set_bytes(state, kPixels * 4);
}
BENCHMARK(BM_ReadTwoWriteOne);

void BM_OpaqueCopy(benchmark::State& state) {
    const Surface src = noise_surface(4);
    Surface dst(kW, kH);
    for (auto _ : state) {
        // Measured against BM_Memcpy below, which copies the same 1,228,800 bytes.
        src.copy_to(dst, false);
        benchmark::ClobberMemory();
    }
    set_bytes(state, kPixels * 4);
}
BENCHMARK(BM_OpaqueCopy);

void BM_Memcpy(benchmark::State& state) {
    const Surface src = noise_surface(4);
    Surface dst(kW, kH);
    for (auto _ : state) {
        std::memcpy(dst.pixels(), src.pixels(), kPixels * 4);
        benchmark::ClobberMemory();
    }
    set_bytes(state, kPixels * 4);
}
BENCHMARK(BM_Memcpy);

// A full opaque background and a 200x420 character with soft edges.
void BM_ComposeNext(benchmark::State& state) {
    lv::scene::Compositor comp;
    comp.load_interface(kW, kH, "", "");
    comp.reset();
    auto& bg = comp.layer(lv::scene::kBackground);
    bg.picture.resize(kW, kH);
    std::mt19937 rng(6);
    for (size_t i = 0; i < kPixels; ++i) bg.picture.pixels()[i] = rng() | 0xFF000000u;
    bg.shown = true;
    auto& ch = comp.layer(lv::scene::kCharacter);
    ch.picture.resize(200, 420);
    for (int y = 0; y < 420; ++y)
        for (int x = 0; x < 200; ++x) {
            // edge is the distance to the nearest border of the 200x420 picture.
            const int edge = std::min(std::min(x, 199 - x), std::min(y, 419 - y));
            // Columns 0–19 and 180–199 stay fully clear. Within 30 px of an edge, alpha ramps as
            // 255 * edge / 30; for example, x = 25, y = 200 gives edge 25 and alpha 212. Further
            // in, alpha is 255.
            const uint32_t a = x < 20 || x >= 180 ? 0u : edge < 30 ? 255u * edge / 30 : 255u;
            ch.picture.pixels()[y * 200 + x] = a << 24 | (rng() & 0x00FFFFFFu);
        }
    // At (220, 60) the character spans x 220–419 and y 60–479, entirely inside the frame.
    ch.picture.move_to(220, 60);
    ch.shown = true;
    for (auto _ : state) {
        comp.compose_next();
        benchmark::ClobberMemory();
    }
    // One frame's bytes are counted, matching the header's reference of a memcpy of one frame.
    set_bytes(state, kPixels * 4);
}
BENCHMARK(BM_ComposeNext);

}  // namespace

BENCHMARK_MAIN();
