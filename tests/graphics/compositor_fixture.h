#pragma once
// A compositor on the fixture archives, reset to an empty scene, and a screen.
#include <gtest/gtest.h>

#include <string>

#include "support/fixture_archives.h"
#include "rect_compare.h"
#include "scene/compositor.h"
#include "support/golden_image.h"

namespace lv::graphics {
using namespace lv::scene;

using test::matches_golden;
using test::same_pixels;

class CompositorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto& a = fixture::archives();
        comp.load_interface(640, 480, a.scene_archive, a.system_archive);
        ASSERT_TRUE(comp.scene_archive().is_open());
        ASSERT_TRUE(comp.system_archive().is_open());
        comp.reset();
    }

    static std::string golden(const std::string& name) {
        return std::string(LV_TEST_DATA) + "/graphics/golden/" + name + ".png";
    }

    // The background and the character composed, then shown on the screen.
    void compose_scene() {
        comp.set_layer(scene::kBackground, fixture::kBg1, fixture::kNoName);
        comp.set_layer_composite(kCharacter, fixture::kCharacter, fixture::kPose, fixture::kNoName);
        comp.compose_next();
        comp.show_frame(screen);
    }

    // A w x h copy of a part of a surface.
    static Surface crop(const Surface& s, int x, int y, int w, int h) {
        Surface out(w, h);
        s.copy_region_to(0, 0, w, h, out, x, y, false);
        return out;
    }

    Compositor comp;
    Surface screen{640, 480};
};

}  // namespace lv::graphics
