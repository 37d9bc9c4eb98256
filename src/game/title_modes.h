#pragma once
// The modes that frame the game at its start: the logo jingle, then the title screen
// with its five buttons (start, continue, gallery, music room, exit).
#include <cstdint>

#include "game/engine.h"
#include "scene/title_screen.h"

namespace lv::game {

inline constexpr uint8_t kJingleSetUpMode = 51;
inline constexpr uint8_t kJinglePlayingMode = 52;
inline constexpr uint8_t kTitleSetUpMode = 53;
inline constexpr uint8_t kTitleScreenMode = 54;
inline constexpr uint8_t kTitleLeavingMode = 55;

// The archive that holds the logo animation, and its name there.
inline constexpr const char* kLogoArchivePath = "anime/anime_c.pcd";
inline constexpr const char* kLogoName = "LOGO";

// The title's buttons whose feature does not work here: the music room without a
// synthesizer.
scene::TitleButtonMask unavailable_title_buttons(Engine& e);

// mode_id 51: installed by return_to_title and after the ending. Loads the logo
// animation, starts the jingle's sound effect and goes on to the jingle.
bool jingle_set_up(Engine& e);
// mode_id 52: one logo frame per tick, paced by the frame's own time; a click or the
// end of the animation goes on to the title.
bool jingle_playing(Engine& e);
// mode_id 53: loads the title pictures and the mask and starts the title music.
bool title_set_up(Engine& e);
// mode_id 54: seven frames of masked fade-in, then the buttons; start, gallery and
// music room fade out to black, continue and exit send their menu commands.
bool title_screen(Engine& e);
// mode_id 55: start runs the script from its beginning; the gallery and the music room
// start their set-ups.
bool title_leaving(Engine& e);

}  // namespace lv::game
