#pragma once
// Sound archive (.vbd) <-> folder of Ogg Vorbis files plus a manifest, for lvtool and
// tests. Unpacking then packing gives back the same archive.
//
// The manifest names the entries in archive order, one per line: the entry name, white
// space, then the Ogg Vorbis file (relative to the manifest). Names are written in UTF-8
// and stored as Shift-JIS; '#' starts a comment line.
#include <string>

namespace lv::authoring {

// pack-sound: reads the manifest and the streams it names and writes the archive.
bool pack_sound_archive(const std::string& manifest_path, const std::string& output_path,
                        std::string& error);
// unpack-sound: writes each entry as NNNN.ogg into `directory` with a manifest
// "manifest.txt" that pack-sound takes back.
bool unpack_sound_archive(const std::string& archive_path, const std::string& directory,
                          std::string& error);

}  // namespace lv::authoring
