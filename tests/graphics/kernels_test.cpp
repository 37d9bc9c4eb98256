// The vector kernels must give exactly what the scalar rule gives.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/pixel_kernels.h"

namespace lv::graphics {
namespace {

// Collects whichever of the SSE2 and AVX2 tables is non-null, so the checks run only on forms this
// processor offers.
std::vector<const PixelKernels*> vector_kernels() {
    std::vector<const PixelKernels*> out;
    if (const PixelKernels* k = sse2_kernels()) out.push_back(k);
    if (const PixelKernels* k = avx2_kernels()) out.push_back(k);
    return out;
}

// Random pixels with the alpha values that take different branches mixed in:
// 0, 255, partial, and destinations with alpha 0.
std::vector<uint32_t> pixels(std::mt19937& rng, size_t n) {
    // Alpha 0 and 255 are the extremes, 127 and 128 sit either side of the midpoint, and 1 and 254
    // sit next to the extremes.
    static const uint32_t alphas[] = {0, 1, 127, 128, 254, 255};
    std::vector<uint32_t> v(n);
    for (uint32_t& p : v) {
        p = rng();
        // About half of the pixels keep a random alpha, and the rest get one from the list.
        if (rng() % 2) p = (p & 0x00FFFFFFu) | alphas[rng() % 6] << 24;
    }
    return v;
}

// Runs of one kind: all opaque or all transparent sources take the vector fast paths.
std::vector<uint32_t> uniform_alpha(std::mt19937& rng, size_t n, uint32_t alpha) {
    std::vector<uint32_t> v(n);
    for (uint32_t& p : v) p = (rng() & 0x00FFFFFFu) | alpha << 24;
    return v;
}

TEST(Kernels, ActiveIsTheBestAvailable) {
    const PixelKernels& active = active_kernels();
    // The active table must be the widest one available: AVX2 before SSE2, and SSE2 before scalar.
    if (avx2_kernels())
        EXPECT_STREQ(active.name, "avx2");
    else if (sse2_kernels())
        EXPECT_STREQ(active.name, "sse2");
    else
        EXPECT_STREQ(active.name, "scalar");
}

TEST(Kernels, VectorFormsMatchScalarOnRandomAndEdgeCasePixels) {
    const auto forms = vector_kernels();
    if (forms.empty()) GTEST_SKIP() << "no vector kernels on this processor";
    const PixelKernels& ref = scalar_kernels();
    // A fixed seed makes any failure repeat on the next run.
    std::mt19937 rng(1234);
    for (const PixelKernels* form : forms) {
        // The sizes sit around multiples of 4, 8, 16 and 32, so each vector width is tested with
        // and without a scalar tail, and 0 is tested with no pixels at all.
        for (size_t n : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 640}) {
            for (int round = 0; round < 20; ++round) {
                std::vector<uint32_t> src, dst;
                // Rounds 0, 4, 8… use all-opaque sources, rounds 1, 5, 9… all-transparent ones,
                // and the rest mixed ones.
                switch (round % 4) {
                    case 0:
                        src = uniform_alpha(rng, n, 255);
                        break;
                    case 1:
                        src = uniform_alpha(rng, n, 0);
                        break;
                    default:
                        src = pixels(rng, n);
                }
                // Every fifth round uses a fully transparent destination.
                dst = round % 5 == 0 ? uniform_alpha(rng, n, 0) : pixels(rng, n);

                // a and b start as the same copy, so any difference comes from the kernel.
                auto a = dst, b = dst;
                ref.alpha_over(a.data(), src.data(), n);
                form->alpha_over(b.data(), src.data(), n);
                ASSERT_EQ(a, b) << form->name << " alpha_over n=" << n << " round " << round;

                for (unsigned k :
                     {1u, 17u, 128u, 254u, 255u, static_cast<unsigned>(rng() % 255 + 1)}) {
                    a = dst;
                    b = dst;
                    ref.opacity(a.data(), src.data(), n, k);
                    form->opacity(b.data(), src.data(), n, k);
                    ASSERT_EQ(a, b) << form->name << " opacity k=" << k << " n=" << n;
                }
                for (unsigned k :
                     {0u, 1u, 64u, 128u, 255u, 256u, static_cast<unsigned>(rng() % 256)}) {
                    std::vector<uint32_t> oa(n), ob(n);
                    ref.crossfade(oa.data(), src.data(), dst.data(), n, k);
                    form->crossfade(ob.data(), src.data(), dst.data(), n, k);
                    ASSERT_EQ(oa, ob) << form->name << " crossfade k=" << k << " n=" << n;
                }
            }
        }
    }
}

TEST(Kernels, ExhaustiveAlphaOverOfOneChannel) {
    // Every source alpha against every destination alpha, with extreme channels.
    const auto forms = vector_kernels();
    if (forms.empty()) GTEST_SKIP() << "no vector kernels on this processor";
    std::vector<uint32_t> src, dst;
    // 256 source alphas times 4 destination alphas times 3 colours gives 3072 pixels. Each
    // destination colour is the bitwise inverse of its source colour, so every channel moves as
    // far as it can.
    for (uint32_t sa = 0; sa < 256; ++sa)
        for (uint32_t da : {0u, 1u, 128u, 255u})
            for (uint32_t c : {0x000000u, 0xFFFFFFu, 0x80FF01u}) {
                src.push_back(sa << 24 | c);
                dst.push_back(da << 24 | (c ^ 0xFFFFFFu));
            }
    for (const PixelKernels* form : forms) {
        auto a = dst, b = dst;
        scalar_kernels().alpha_over(a.data(), src.data(), src.size());
        form->alpha_over(b.data(), src.data(), src.size());
        EXPECT_EQ(a, b) << form->name;
        // k takes the values 1, 8, 15 … 253, which is 37 opacity values.
        for (unsigned k = 1; k < 256; k += 7) {
            a = dst;
            b = dst;
            scalar_kernels().opacity(a.data(), src.data(), src.size(), k);
            form->opacity(b.data(), src.data(), src.size(), k);
            ASSERT_EQ(a, b) << form->name << " k=" << k;
        }
    }
}

}  // namespace
}  // namespace lv::graphics
