#pragma once
// The 25 background pieces, composed from code: a chord progression, a melody built from
// a seeded motif over it (statement, answer, contrast, return), a bass line and an
// accompaniment pattern, written as Standard MIDI Files.
#include <cstdint>
#include <string>
#include <vector>

namespace sample {

inline constexpr int kPieceCount = 25;

// The title shown in the music room for piece `index` (0..24).
const std::string& piece_title(int index);

// The Standard MIDI File of piece `index`.
std::vector<uint8_t> compose_piece(int index);

}  // namespace sample
