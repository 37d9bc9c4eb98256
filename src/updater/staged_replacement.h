#pragma once
// Replaces a set of files so that a failure leaves all of them as they were: every new
// file is first written beside its target under a temporary name (stage_*), and only
// when all are written are they renamed over their targets, in order (commit). Each old
// file is kept under a second name until the last rename has succeeded; a failed rename
// puts the old files back. Temporary files left when the object goes away are removed.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lv::updater {

class StagedReplacement {
  public:
    StagedReplacement() = default;
    ~StagedReplacement();
    StagedReplacement(const StagedReplacement&) = delete;
    StagedReplacement& operator=(const StagedReplacement&) = delete;

    // Copies `source` to a temporary file beside `target` (permissions of the source, plus
    // the owner's write bit). False when the source cannot be read or the copy cannot be
    // written; error() says which.
    bool stage_copy(const std::string& source, const std::string& target);

    // Writes `bytes` beside `target`. With `keep_old_as`, the old target stays under that
    // name after the commit (a backup the player keeps).
    bool stage_bytes(const std::string& target, std::span<const uint8_t> bytes,
                     const std::string& keep_old_as = {});

    // Puts every staged file in place, in the order staged. The target's read-only bit is
    // cleared first. False when one could not be replaced; the targets replaced before it
    // are then restored.
    bool commit();

    const std::string& error() const { return error_; }

  private:
    struct Entry {
        std::string target;
        std::string temp;
        std::string backup;  // the old file during the commit
        bool keep_backup = false;
        bool had_old = false;
    };
    bool fail(std::string message);
    void roll_back(size_t replaced);
    Entry& add(const std::string& target, const std::string& keep_old_as);

    std::vector<Entry> entries_;
    std::string error_;
};

}  // namespace lv::updater
