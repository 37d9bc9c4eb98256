#pragma once
// The player's settings: one 1016-byte block stored in the system data file right after
// its title and version fields. Settings holds the block's fields by name; the block's
// bytes are made and read only by serialize_settings / deserialize_settings, never by
// copying the struct. Texts are zero-terminated Shift-JIS in fixed fields; the bytes after
// the terminator, and the unused bytes, are kept as read so a block round-trips exactly.
// Booleans are bytes holding 0 or 1 (tested against 1 by their users).
//
//   off size field                      off size field
//     0  1  use_directdraw               64  4  voice_volume (dB, -100..0)
//     1  1  sound_on                     68  4  se_volume (dB, -100..0)
//     2  1  use_directmusic              72  3  (unused)
//     3  1  no_music                     75  1  save_confirm_overwrite
//     4  1  keep_window_mode             76  1  save_close_on_double_click
//     5  1  message_speed (0..5)         77  1  save_select_last
//     6  1  effect_speed (0..5)          78  1  save_select_skip_auto
//     7  1  (unused)                     79  1  load_confirm
//     8  4  antialias_level (1,4,5,6)    80  1  load_close_on_double_click
//    12  1  drop_shadow                  81  1  load_select_last
//    13 32  font_face                    82  1  load_select_skip_auto
//    45  1  windowed                     83  1  auto_save_on
//    46  1  confirm_exit                 84  4  auto_save_slot
//    47  1  confirm_new_game             88  4  last_saved_slot (slot + 1, 0 none)
//    48  4  speaker_volume (0..65535)    92  4  last_any_saved_slot (slot + 1, 0 none)
//    52  4  midi_volume                  96 256 auto_save_comment
//    56  4  wave_volume                 352 256 save_comment
//    60  4  cd_volume                   608  1  pad_enabled
//                                       609 263 pad_name
//                                       872 16  pad_guid
//                                       888 128 pad_assignment (32 x int32)
// Integers are little-endian and signed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lv::persist {

inline constexpr size_t kSettingsBlockSize = 1016;
using SettingsBlock = std::array<uint8_t, kSettingsBlockSize>;

// Default texts, Shift-JIS: "ＭＳ ゴシック", "オートセーブ", "セーブデータ".
inline constexpr std::string_view kDefaultFontFace =
    "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";
inline constexpr std::string_view kDefaultAutoSaveComment =
    "\x83\x49\x81\x5B\x83\x67\x83\x5A\x81\x5B\x83\x75";
inline constexpr std::string_view kDefaultSaveComment =
    "\x83\x5A\x81\x5B\x83\x75\x83\x66\x81\x5B\x83\x5E";
inline constexpr std::string_view kDefaultPadName = "NO_PAD";

// The text up to its terminator (the whole field when there is none).
template <size_t N>
std::string_view text_of(const std::array<char, N>& field) {
    size_t n = 0;
    while (n < N && field[n] != '\0') ++n;
    return std::string_view(field.data(), n);
}

// Stores `text` cut to N - 1 bytes, terminated, the rest of the field zero.
template <size_t N>
constexpr void set_text(std::array<char, N>& field, std::string_view text) {
    field = {};
    for (size_t i = 0; i < text.size() && i + 1 < N; ++i) field[i] = text[i];
}

template <size_t N>
constexpr std::array<char, N> text_field(std::string_view text) {
    std::array<char, N> field{};
    set_text(field, text);
    return field;
}

// The four system mixer volumes (0..65535), as captured from the system at start-up.
struct MixerVolumes {
    int32_t speaker = 0;
    int32_t midi = 0;
    int32_t wave = 0;
    int32_t cd = 0;
    bool operator==(const MixerVolumes&) const = default;
};

// A default-constructed Settings holds the game's defaults, with mixer volumes 0; use
// default_settings to take the system's volumes.
struct Settings {
    uint8_t use_directdraw = 1;
    uint8_t sound_on = 1;
    uint8_t use_directmusic = 0;
    uint8_t no_music = 0;
    uint8_t keep_window_mode = 0;
    uint8_t message_speed = 2;
    uint8_t effect_speed = 2;
    uint8_t unused_7 = 0;
    int32_t antialias_level = 6;
    uint8_t drop_shadow = 1;
    std::array<char, 32> font_face = text_field<32>(kDefaultFontFace);
    uint8_t windowed = 1;
    uint8_t confirm_exit = 1;
    uint8_t confirm_new_game = 0;
    int32_t speaker_volume = 0;
    int32_t midi_volume = 0;
    int32_t wave_volume = 0;
    int32_t cd_volume = 0;
    int32_t voice_volume = 0;
    int32_t se_volume = 0;
    std::array<uint8_t, 3> unused_72{};
    uint8_t save_confirm_overwrite = 1;
    uint8_t save_close_on_double_click = 1;
    uint8_t save_select_last = 1;
    uint8_t save_select_skip_auto = 1;
    uint8_t load_confirm = 1;
    uint8_t load_close_on_double_click = 1;
    uint8_t load_select_last = 1;
    uint8_t load_select_skip_auto = 1;
    uint8_t auto_save_on = 1;
    int32_t auto_save_slot = 99;
    int32_t last_saved_slot = 0;
    int32_t last_any_saved_slot = 0;
    std::array<char, 256> auto_save_comment = text_field<256>(kDefaultAutoSaveComment);
    std::array<char, 256> save_comment = text_field<256>(kDefaultSaveComment);
    uint8_t pad_enabled = 0;
    std::array<char, 263> pad_name = text_field<263>(kDefaultPadName);
    std::array<uint8_t, 16> pad_guid{};
    std::array<int32_t, 32> pad_assignment = default_pad_assignment();

    // Entry i is 48 + i.
    static constexpr std::array<int32_t, 32> default_pad_assignment() {
        std::array<int32_t, 32> a{};
        for (int i = 0; i < 32; ++i) a[i] = 48 + i;
        return a;
    }

    bool operator==(const Settings&) const = default;
};

// The defaults, with the mixer volumes taken from `system`.
Settings default_settings(const MixerVolumes& system);

MixerVolumes mixer_volumes_of(const Settings& settings);

SettingsBlock serialize_settings(const Settings& settings);
Settings deserialize_settings(const SettingsBlock& block);

}  // namespace lv::persist
