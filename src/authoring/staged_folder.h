#pragma once
// A folder written whole or not at all: the files go into a hidden sibling folder that is
// renamed to the target at the end, so a fault half way leaves no output folder behind.
#include <string>

namespace lv::authoring {

class StagedFolder {
  public:
    // Makes the sibling folder of `target`. An existing target must be an empty folder.
    explicit StagedFolder(std::string target);
    ~StagedFolder();  // removes the sibling folder unless committed
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    // Empty when the folder is ready; else why it is not.
    const std::string& error() const { return error_; }
    // Where to write the files.
    const std::string& path() const { return staging_; }
    // Renames the written folder to the target. False with error() when it cannot.
    bool commit();

  private:
    std::string target_;
    std::string staging_;
    std::string error_;
    bool committed_ = false;
};

}  // namespace lv::authoring
