// The replacement for files that can be made again: a whole new file renamed into place,
// nothing forced to the device, nothing left behind when it cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "persist/file_contents.h"
#include "persist/file_operations.h"
#include "support/temp_dir.h"

namespace lv::persist {
namespace {

struct Recorder : FileOperationObserver {
    std::vector<FileOperation::Kind> kinds;
    void record(const FileOperation& op) override { kinds.push_back(op.kind); }
};

TEST(UnsyncedReplacement, RenamesANewFileIntoPlaceWithoutForcingIt) {
    test::TempDir dir;
    const std::string path = dir.file("cache.bin");
    dir.write("cache.bin", "old contents");
    Recorder recorder;
    observe_file_operations(&recorder);
    const std::vector<uint8_t> bytes = {1, 2, 3};
    const bool ok = replace_file_contents_unsynced(path, bytes);
    observe_file_operations(nullptr);
    ASSERT_TRUE(ok);
    EXPECT_EQ(read_file_contents(path), bytes);
    using K = FileOperation::Kind;
    EXPECT_EQ(std::count(recorder.kinds.begin(), recorder.kinds.end(), K::Rename), 1);
    EXPECT_EQ(std::count(recorder.kinds.begin(), recorder.kinds.end(), K::SyncFile), 0);
    EXPECT_EQ(std::count(recorder.kinds.begin(), recorder.kinds.end(), K::SyncFolder), 0);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"cache.bin"});
}

TEST(UnsyncedReplacement, AFolderThatCannotHoldItFailsCleanly) {
    test::TempDir dir;
    dir.write("plain", "a file, not a folder");
    EXPECT_FALSE(replace_file_contents_unsynced(dir.file("plain/cache.bin"), {}));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"plain"});
}

}  // namespace
}  // namespace lv::persist
