#pragma once
// Image archive <-> folder of PNG files plus manifest.toml, for lvtool and tests.
// Unpacking then packing gives back the same table and the same pixels.
#include <string>

namespace lv::authoring {

inline constexpr const char* kImageManifestName = "manifest.toml";

// Writes one PNG per part with pixels ("NNNN.png" by entry index) and the manifest.
bool unpack_image_archive(const std::string& archive_path, const std::string& out_dir,
                          std::string& error);
// Builds an archive from a manifest and the PNG files beside it.
bool pack_image_archive(const std::string& manifest_path, const std::string& archive_path,
                        std::string& error);

}  // namespace lv::authoring
