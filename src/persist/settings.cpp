/*
 * Copies each Settings field to or from its fixed offset in the 1016-byte block, and builds the
 * defaults around the system mixer volumes. serialize_settings and deserialize_settings walk the
 * same offsets through Out and In, so a field moved in one must move in the other.
 */
#include "persist/settings.h"

#include <cstring>

#include "persist/byte_reader.h"
#include "persist/byte_writer.h"

namespace lv::persist {

namespace {

// Field copies at fixed offsets, in either direction.
struct Out {
    SettingsBlock& b;
    void u8(size_t off, uint8_t v) { b[off] = v; }
    // The cast keeps the bit pattern, so -1 goes into the block as 0xFFFFFFFF.
    void i32(size_t off, int32_t v) { store_u32(&b[off], static_cast<uint32_t>(v)); }
    template <typename T, size_t N>
    void raw(size_t off, const std::array<T, N>& a) {
        // Only byte-sized elements are allowed, so N elements are exactly N bytes and memcpy's
        // length is right.
        static_assert(sizeof(T) == 1);
        std::memcpy(&b[off], a.data(), N);
    }
};

struct In {
    const SettingsBlock& b;
    uint8_t u8(size_t off) const { return b[off]; }
    int32_t i32(size_t off) const { return load_i32(&b[off]); }
    template <typename T, size_t N>
    void raw(size_t off, std::array<T, N>& a) const {
        static_assert(sizeof(T) == 1);
        std::memcpy(a.data(), &b[off], N);
    }
};

}  // namespace

// Only the four mixer volumes come from the system; voice_volume and se_volume keep the struct's
// 0.
Settings default_settings(const MixerVolumes& system) {
    Settings s;
    s.speaker_volume = system.speaker;
    s.midi_volume = system.midi;
    s.wave_volume = system.wave;
    s.cd_volume = system.cd;
    return s;
}

MixerVolumes mixer_volumes_of(const Settings& s) {
    return {s.speaker_volume, s.midi_volume, s.wave_volume, s.cd_volume};
}

SettingsBlock serialize_settings(const Settings& s) {
    // Zeroed first, though the offsets below cover every byte from 0 to 1015 with no gap, so each
    // byte of the result comes from some field.
    SettingsBlock block{};
    Out o{block};
    o.u8(0, s.use_directdraw);
    o.u8(1, s.sound_on);
    o.u8(2, s.use_directmusic);
    o.u8(3, s.no_music);
    o.u8(4, s.keep_window_mode);
    o.u8(5, s.message_speed);
    o.u8(6, s.effect_speed);
    o.u8(7, s.unused_7);
    o.i32(8, s.antialias_level);
    o.u8(12, s.drop_shadow);
    // Text fields are copied whole, bytes after the terminator included, so a block read and
    // written again keeps them.
    o.raw(13, s.font_face);
    o.u8(45, s.windowed);
    o.u8(46, s.confirm_exit);
    o.u8(47, s.confirm_new_game);
    o.i32(48, s.speaker_volume);
    o.i32(52, s.midi_volume);
    o.i32(56, s.wave_volume);
    o.i32(60, s.cd_volume);
    o.i32(64, s.voice_volume);
    o.i32(68, s.se_volume);
    o.raw(72, s.unused_72);
    o.u8(75, s.save_confirm_overwrite);
    o.u8(76, s.save_close_on_double_click);
    o.u8(77, s.save_select_last);
    o.u8(78, s.save_select_skip_auto);
    o.u8(79, s.load_confirm);
    o.u8(80, s.load_close_on_double_click);
    o.u8(81, s.load_select_last);
    o.u8(82, s.load_select_skip_auto);
    o.u8(83, s.auto_save_on);
    o.i32(84, s.auto_save_slot);
    o.i32(88, s.last_saved_slot);
    o.i32(92, s.last_any_saved_slot);
    o.raw(96, s.auto_save_comment);
    o.raw(352, s.save_comment);
    o.u8(608, s.pad_enabled);
    o.raw(609, s.pad_name);
    o.raw(872, s.pad_guid);
    // Entry i sits at 888 + 4i: entry 31 takes bytes 1012 to 1015, the last four of the block.
    for (size_t i = 0; i < s.pad_assignment.size(); ++i) o.i32(888 + 4 * i, s.pad_assignment[i]);
    return block;
}

Settings deserialize_settings(const SettingsBlock& block) {
    Settings s;
    const In in{block};
    s.use_directdraw = in.u8(0);
    s.sound_on = in.u8(1);
    s.use_directmusic = in.u8(2);
    s.no_music = in.u8(3);
    s.keep_window_mode = in.u8(4);
    s.message_speed = in.u8(5);
    s.effect_speed = in.u8(6);
    s.unused_7 = in.u8(7);
    // Values are taken as read, with no range check: a message_speed of 9 or an antialias_level of
    // 2 comes through unchanged.
    s.antialias_level = in.i32(8);
    s.drop_shadow = in.u8(12);
    in.raw(13, s.font_face);
    s.windowed = in.u8(45);
    s.confirm_exit = in.u8(46);
    s.confirm_new_game = in.u8(47);
    s.speaker_volume = in.i32(48);
    s.midi_volume = in.i32(52);
    s.wave_volume = in.i32(56);
    s.cd_volume = in.i32(60);
    s.voice_volume = in.i32(64);
    s.se_volume = in.i32(68);
    in.raw(72, s.unused_72);
    s.save_confirm_overwrite = in.u8(75);
    s.save_close_on_double_click = in.u8(76);
    s.save_select_last = in.u8(77);
    s.save_select_skip_auto = in.u8(78);
    s.load_confirm = in.u8(79);
    s.load_close_on_double_click = in.u8(80);
    s.load_select_last = in.u8(81);
    s.load_select_skip_auto = in.u8(82);
    s.auto_save_on = in.u8(83);
    s.auto_save_slot = in.i32(84);
    s.last_saved_slot = in.i32(88);
    s.last_any_saved_slot = in.i32(92);
    in.raw(96, s.auto_save_comment);
    in.raw(352, s.save_comment);
    s.pad_enabled = in.u8(608);
    in.raw(609, s.pad_name);
    in.raw(872, s.pad_guid);
    for (size_t i = 0; i < s.pad_assignment.size(); ++i) s.pad_assignment[i] = in.i32(888 + 4 * i);
    return s;
}

}  // namespace lv::persist
