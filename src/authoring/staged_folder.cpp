/*
 * Creates a uniquely named hidden folder beside the target, lets the caller fill it through
 * path(), and renames it onto the target in commit. The destructor removes the hidden folder
 * unless commit succeeded. The constructor reports faults through error_ instead of throwing, and
 * commit refuses while error_ is set.
 */
#include "authoring/staged_folder.h"

#include <cstdlib>
#include <filesystem>

namespace lv::authoring {

namespace fs = std::filesystem;

StagedFolder::StagedFolder(std::string target) : target_(std::move(target)) {
    while (target_.size() > 1 && target_.back() == '/') target_.pop_back();
    std::error_code ec;
    if (fs::exists(target_, ec)) {
        if (!fs::is_directory(target_, ec)) {
            error_ = target_ + " exists and is not a folder";
            return;
        }
        if (!fs::is_empty(target_, ec)) {
            error_ = target_ + " exists and is not empty; name a new folder";
            return;
        }
    }
    const fs::path t(target_);
    // A bare name such as "out" has no parent path, so the hidden folder goes in the current
    // folder.
    const fs::path parent = t.has_parent_path() ? t.parent_path() : fs::path(".");
    if (!fs::is_directory(parent, ec)) {
        error_ = parent.string() + " is not a folder";
        return;
    }
    // For the target "a/po" the pattern is "a/.po.partial-XXXXXX". mkdtemp replaces the Xs in the
    // buffer itself, so the pattern's own data is passed.
    std::string pattern = (parent / ("." + t.filename().string() + ".partial-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        error_ = "cannot make a folder beside " + target_;
        return;
    }
    staging_ = pattern;
}

StagedFolder::~StagedFolder() {
    // Also covers a failed constructor, which leaves staging_ empty.
    if (committed_ || staging_.empty()) return;
    std::error_code ec;
    fs::remove_all(staging_, ec);
}

bool StagedFolder::commit() {
    // A failed constructor leaves no hidden folder to rename.
    if (!error_.empty()) return false;
    std::error_code ec;
    // mkdtemp made the folder private; the result is an ordinary folder.
    fs::permissions(staging_,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    ec);
    // rename() replaces an empty folder; anything else in the way was refused above.
    fs::rename(staging_, target_, ec);
    if (ec) {
        error_ = "cannot rename the written folder to " + target_ + ": " + ec.message();
        return false;
    }
    committed_ = true;
    return true;
}

}  // namespace lv::authoring
