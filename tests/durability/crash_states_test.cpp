// The crash-state model on hand-made operation sequences: what a power cut may and may
// not leave of a replacement with and without its syncs, cuts at block boundaries, and
// name changes undone only from the newest back.
#include "crash_states.h"

#include <gtest/gtest.h>

#include <set>

#include "support/game_folder.h"
#include "support/temp_dir.h"

namespace lv::test {
namespace {

using Kind = persist::FileOperation::Kind;
using persist::FileOperation;

FileOperation op(Kind kind, const std::string& path, const std::string& to = {}) {
    FileOperation o;
    o.kind = kind;
    o.path = path;
    o.to = to;
    return o;
}

FileOperation write(const std::string& path, const std::string& bytes, uint64_t offset = 0) {
    FileOperation o = op(Kind::Write, path);
    o.offset = offset;
    o.bytes.assign(bytes.begin(), bytes.end());
    return o;
}

// What a crash may leave under one name: "-" for no file, else the bytes (or their size
// when they are long).
std::set<std::string> outcomes(const std::vector<FileState>& states, const std::string& name) {
    std::set<std::string> seen;
    for (const FileState& s : states) {
        const auto& bytes = s.at(name);
        seen.insert(!bytes ? "-" : bytes->size() > 16 ? std::to_string(bytes->size()) : *bytes);
    }
    return seen;
}

TEST(CrashStates, WhatACrashMayLeave) {
    TempDir dir;
    const std::string root = dir.file("live");
    const std::string before = dir.file("before");
    write_file(before + "/A", "old");
    write_file(before + "/B", "kept");
    const std::string a = root + "/A", tmp = root + "/A.tmp", b = root + "/B";
    const std::string long_bytes(10000, 'x');
    struct Case {
        const char* name;
        std::vector<FileOperation> operations;
        std::string file;
        std::set<std::string> may_hold;
    };
    const Case cases[] = {
        {"a replacement synced before and after its rename: old or new",
         {op(Kind::Create, tmp), write(tmp, "new"), op(Kind::SyncFile, tmp),
          op(Kind::Rename, tmp, a), op(Kind::SyncFolder, root)},
         "A",
         {"old", "new"}},
        {"without the file's sync the rename may land before the data",
         {op(Kind::Create, tmp), write(tmp, "new"), op(Kind::Rename, tmp, a),
          op(Kind::SyncFolder, root)},
         "A",
         {"old", "", "new"}},
        {"without the folder's sync the temporary may be gone or under either name",
         {op(Kind::Create, tmp), write(tmp, "new"), op(Kind::SyncFile, tmp),
          op(Kind::Rename, tmp, a)},
         "A.tmp",
         {"-", "", "new"}},
        {"unsynced data is cut at any block",
         {op(Kind::Create, tmp), write(tmp, long_bytes)},
         "A.tmp",
         {"-", "", "4096", "8192", "10000"}},
        {"an overwrite in place may keep the old bytes past the cut",
         {write(b, std::string(5000, 'n'))},
         "B",
         {"kept", "4096", "5000"}},
        {"a removal synced is final",
         {op(Kind::Remove, b), op(Kind::SyncFolder, root)},
         "B",
         {"kept", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto states = crash_states(root, before, c.operations);
        ASSERT_FALSE(states.empty());
        EXPECT_EQ(outcomes(states, c.file), c.may_hold);
    }
}

// The blocks past a cut of an overwrite hold the old bytes, not zeros.
TEST(CrashStates, ACutOverwriteKeepsTheOldTail) {
    TempDir dir;
    const std::string before = dir.file("before");
    write_file(before + "/B", std::string(5000, 'o'));
    const auto states =
        crash_states(dir.file("live"), before, {write(dir.file("live/B"), std::string(5000, 'n'))});
    std::set<std::string> seen;
    for (const FileState& s : states) seen.insert(*s.at("B"));
    const std::set<std::string> want = {std::string(5000, 'o'),
                                        std::string(4096, 'n') + std::string(904, 'o'),
                                        std::string(5000, 'n')};
    EXPECT_EQ(seen, want);
}

// Name changes in one folder reach the device in order: a crash may lose the newest ones,
// never an older one alone.
TEST(CrashStates, NameChangesAreUndoneFromTheNewest) {
    TempDir dir;
    const std::string root = dir.file("live");
    const std::string before = dir.file("before");
    std::filesystem::create_directories(before);
    const auto states =
        crash_states(root, before,
                     {op(Kind::Create, root + "/first"), op(Kind::SyncFile, root + "/first"),
                      op(Kind::Create, root + "/second"), op(Kind::SyncFile, root + "/second")});
    std::set<std::pair<bool, bool>> seen;
    for (const FileState& s : states)
        seen.insert({s.at("first").has_value(), s.at("second").has_value()});
    const std::set<std::pair<bool, bool>> want = {{false, false}, {true, false}, {true, true}};
    EXPECT_EQ(seen, want);
}

// Operations outside the folder are not its states; a file in a sub-folder is.
TEST(CrashStates, OnlyTheFolderCounts) {
    TempDir dir;
    const std::string root = dir.file("live");
    const std::string before = dir.file("before");
    write_file(before + "/sub/C", "c");
    const auto states = crash_states(
        root, before, {op(Kind::Create, dir.file("elsewhere")), op(Kind::Remove, root + "/sub/C")});
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].size(), 1u);
    EXPECT_EQ(states[0].at("sub/C"), "c");
    EXPECT_EQ(states[1].at("sub/C"), std::nullopt);
}

}  // namespace
}  // namespace lv::test
