#pragma once
// Forcing written files and renames to the storage device, so that a replaced file
// survives a power cut and not only a killed process.
#include <string>

namespace lv::platform {

// Forces the data and size of the open file `fd` to the device. False when the device
// reports an error (the data may not be there).
bool sync_file(int fd);

// Makes the entries of `folder` durable: a file created in it or renamed into it is found
// under its new name after a power cut. False when the folder cannot be opened or synced.
bool sync_folder(const std::string& folder);

}  // namespace lv::platform
