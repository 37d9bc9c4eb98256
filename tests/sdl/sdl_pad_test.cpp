// The SDL back-end with a joystick SDL makes up: listed with its name and identity, its
// button and stick as pad events, rumble, unplugging; the settings dialog's pad page
// lists it by name.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "dialogs/settings_dialog.h"
#include "platform/sdl_platform_factory.h"

namespace lv::platform {
namespace {

// Polls until `want` answers true for an event (a few seconds at most).
bool wait_for(Platform& p, const std::function<bool(const InputEvent&)>& want) {
    // Up to 300 rounds of draining every waiting event and then sleeping 10 ms, about three
    // seconds in all.
    for (int i = 0; i < 300; ++i) {
        InputEvent ev;
        while (p.poll_event(ev))
            if (want(ev)) return true;
        p.sleep_us(10000);
    }
    // False means no matching event arrived in time; events that did not match were read and
    // dropped.
    return false;
}

TEST(SdlPad, AVirtualJoystickIsAPadOfTheGame) {
    std::string error;
    std::unique_ptr<Platform> p = make_sdl_platform(1, error);
    ASSERT_TRUE(p) << error;
    ASSERT_TRUE(p->open_window("pad", 640, 480));
    // The returned index addresses the virtual pad in the set_virtual_pad_* helpers. The id the
    // back-end uses for the same pad comes from its PadConnected event below.
    const int index = attach_virtual_pad("Virtual Test Pad");
    ASSERT_GE(index, 0);

    int id = 0;
    ASSERT_TRUE(wait_for(*p, [&](const InputEvent& ev) {
        if (ev.type != InputEvent::Type::PadConnected) return false;
        id = ev.pad;
        return true;
    }));
    const auto pads = p->pads();
    ASSERT_EQ(pads.size(), 1u);
    EXPECT_EQ(pads[0].id, id);
    EXPECT_EQ(pads[0].name, "Virtual Test Pad");
    EXPECT_NE(pads[0].guid, (std::array<uint8_t, 16>{}));
    EXPECT_TRUE(pads[0].rumble);

    // Pressing virtual button 3 must reach the game as PadButtonDown for the same pad id and
    // button.
    ASSERT_TRUE(set_virtual_pad_button(index, 3, true));
    EXPECT_TRUE(wait_for(*p, [&](const InputEvent& ev) {
        return ev.type == InputEvent::Type::PadButtonDown && ev.pad == id && ev.button == 3;
    }));
    // The lowest raw axis value, -32768, must arrive on axis 1 as -100.
    ASSERT_TRUE(set_virtual_pad_axis(index, 1, -32768));
    EXPECT_TRUE(wait_for(*p, [&](const InputEvent& ev) {
        return ev.type == InputEvent::Type::PadAxis && ev.axis == 1 && ev.value == -100;
    }));

    EXPECT_TRUE(p->set_pad_vibration(id, true));
    EXPECT_TRUE(p->set_pad_vibration(id, false));
    // Turning vibration on and then off counts as exactly one rumble on the virtual pad.
    EXPECT_EQ(virtual_pad_rumbles(index), 1);

    // The settings dialog's pad page, with the engine's way of naming the pads.
    persist::Settings live, saved;
    live.pad_enabled = 1;
    dialogs::SettingsHooks h;
    // The settings dialog is given every hook, each doing nothing or returning an empty value,
    // since only the pad page is looked at.
    h.sound.select_samples = h.sound.restore_entries = h.sound.stop_samples = [] {};
    h.sound.restore_mixer_volumes = h.sound.apply_music_setting = [] {};
    h.font.recreate = [] {};
    h.sound.set_channel_volumes = [](int32_t, int32_t) {};
    h.sound.set_mixer_volumes = [](int32_t, int32_t, int32_t) {};
    h.sound.play_voice_sample = h.sound.play_se_sample = [] {};
    h.font.set_shadow = [](bool) {};
    h.font.list = [] { return std::vector<std::string>{}; };
    h.font.installed_face = [](const std::string&) { return std::string(); };
    h.font.draw_preview = [](const std::string&, int, bool) {
        return std::vector<uint32_t>(dialogs::kPreviewWidth * dialogs::kPreviewHeight);
    };
    h.to_utf8 = h.to_sjis = [](const std::string& s) { return s; };
    // The page's list hook reads the live back-end, so it should name the virtual pad.
    h.pad.list = [&] {
        std::vector<std::string> names;
        for (const PadInfo& pad : p->pads()) names.push_back(pad.name);
        return names;
    };
    dialogs::SettingsDialog d(live, saved, h);
    // Switching to the pad page, passed as the TabChanged value, is what fills the pad list
    // control.
    d.notify(0, Notification::TabChanged, dialogs::kPadPage, "");
    bool listed = false;
    for (const ControlView& c : d.view().controls)
        if (c.id == dialogs::settings_id::kPadList)
            listed = c.items == std::vector<std::string>{"Virtual Test Pad"};
    EXPECT_TRUE(listed);
    d.notify(kIdCancel, Notification::Pressed, 0, "");

    // Unplugging must produce PadDisconnected with the same id, empty the pad list and make
    // vibration on that id fail.
    detach_virtual_pad(index);
    EXPECT_TRUE(wait_for(*p, [&](const InputEvent& ev) {
        return ev.type == InputEvent::Type::PadDisconnected && ev.pad == id;
    }));
    EXPECT_TRUE(p->pads().empty());
    EXPECT_FALSE(p->set_pad_vibration(id, true));
}

}  // namespace
}  // namespace lv::platform
