#pragma once
// Walking the pages of an Ogg stream held in memory, for the sound archive tools: whether
// a file is Ogg Vorbis, and where a stream stored in an archive ends.
#include <cstdint>
#include <span>

namespace lv::authoring {

// Whether `data` starts with an Ogg page that carries a Vorbis identification header.
bool is_ogg_vorbis(std::span<const uint8_t> data);
// The length of the Ogg stream that starts at data[0]: through its end-of-stream page,
// or up to the last whole page. Pages of other streams in between are counted too.
uint64_t ogg_stream_length(std::span<const uint8_t> data);

}  // namespace lv::authoring
