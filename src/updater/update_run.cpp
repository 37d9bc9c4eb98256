/*
 * Runs the whole update as one sequence in Run::operator(). It asks the player to go ahead, finds
 * the installation folder from an explicit target or the install record, and checks that the
 * runtime program is there. It then plans the sys_.dat conversion from the bytes on disk, stages
 * every package file plus the converted data in one StagedReplacement, and commits them together.
 * Each failure goes through refuse, which writes the reason to stderr, shows a box and returns
 * kNotUpdated, so no later step runs. Run holds only references to the options and the box
 * callback, which live for the run_update call.
 */
#include "updater/update_run.h"

#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string>

#include "persist/file_contents.h"
#include "persist/file_handle.h"
#include "persist/install_record.h"
#include "persist/save_folder.h"
#include "persist/system_data.h"
#include "persist/user_folders.h"
#include "updater/staged_replacement.h"
#include "updater/update_files.h"
#include "updater/update_messages.h"

namespace lv::updater {

namespace {

using platform::MessageBoxKind;
using platform::MessageBoxResult;

// sys_.dat is a few tens of kilobytes; anything far larger is not one.
constexpr size_t kMaxSystemDataBytes = size_t{64} << 20;

class Run {
  public:
    Run(const UpdateOptions& options, const ShowBox& show_box)
        : options_(options), show_box_(show_box) {}

    int operator()();

  private:
    // ShowBox takes std::string, so both views are copied; every box carries the same fixed
    // caption.
    MessageBoxResult show(std::string_view text, MessageBoxKind kind) {
        return show_box_(std::string(text), std::string(text::kCaption), kind);
    }
    // Any answer other than Yes counts as a refusal.
    bool ask(std::string_view text) {
        return show(text, MessageBoxKind::YesNo) == MessageBoxResult::Yes;
    }
    // The English reason goes only to stderr, and the player sees only `message`; returning
    // kNotUpdated lets each caller write `return refuse(...)`.
    int refuse(std::string_view message, const std::string& reason) {
        std::fprintf(stderr, "updater: %s\n", reason.c_str());
        show(message, MessageBoxKind::Ok);
        return kNotUpdated;
    }
    std::optional<std::string> find_folder(std::string& reason) const;
    std::optional<persist::SaveFolder> save_folder(const std::string& folder,
                                                   std::string& reason) const;

    // References, not copies: Run must not outlive the arguments passed to run_update.
    const UpdateOptions& options_;
    const ShowBox& show_box_;
};

std::optional<std::string> Run::find_folder(std::string& reason) const {
    if (options_.target) {
        std::string folder = *options_.target;
        struct stat st {};
        // The empty check comes first, so ::stat is never given an empty path; an existing path
        // that is not a directory is refused like a missing one.
        if (folder.empty() || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            reason = "the installation folder " + folder + " does not exist";
            return std::nullopt;
        }
        // The trailing slash lets the rest of the run append a file name directly, e.g. "game"
        // becomes "game/" and then "game/system/text_data.wbc".
        if (folder.back() != '/') folder += '/';
        return folder;
    }
    // An explicit record path wins over the default one; the default is absent when there is no
    // home folder.
    const auto path = options_.record_path ? options_.record_path : persist::install_record_path();
    if (!path) {
        reason = "no home folder for the install record";
        return std::nullopt;
    }
    persist::InstallRecord record = persist::read_install_record(*path);
    // `reason` is set only when the record yields no folder.
    if (!record.folder) reason = record.error;
    return record.folder;
}

// Where the game keeps sys_.dat for the installation in `folder`, by the game's own rule.
std::optional<persist::SaveFolder> Run::save_folder(const std::string& folder,
                                                    std::string& reason) const {
    persist::SaveFolderRequest request;
    request.game_dir = folder;
    request.save_dir = options_.save_dir;
    request.data_home = persist::user_data_home();
    persist::SaveFolderChoice choice = persist::choose_save_folder(request);
    if (!choice.folder) {
        reason = choice.error;
        return std::nullopt;
    }
    // A working-directory choice is mapped to the installation folder, so the sys_.dat path does
    // not depend on where the updater was started.
    if (choice.folder->is_working_directory()) return persist::SaveFolder(folder);
    return choice.folder;
}

int Run::operator()() {
    if (!ask(text::kAskStart)) return kNotUpdated;

    std::string reason;
    const auto folder = find_folder(reason);
    if (!folder) return refuse(text::kNoInstallInfo, reason);

    // The open only tests that the program exists; when it is missing, the update goes on only if
    // the player answers Yes.
    persist::FileHandle program;
    if (program.open_read(*folder + std::string(kRuntimeProgram)) ==
            persist::FileHandle::kInvalidSize &&
        !ask(text::kProgramMissing))
        return kNotUpdated;
    // The handle is closed before staging, because the program is itself the first entry of
    // kUpdateFiles.
    program.close_if_open();

    // Planned before anything is copied: a sys_.dat that cannot be read is replaced with
    // the defaults, its bytes kept under a name of their own first.
    const auto saves = save_folder(*folder, reason);
    if (!saves) return refuse(text::kFailed, reason);
    const std::string system_data = saves->path(persist::kSystemDataFileName);
    // An unreadable file, a missing file or one over the size cap all reach plan_conversion as an
    // empty span.
    const auto old_bytes = persist::read_file_contents(system_data, kMaxSystemDataBytes);
    const Conversion conversion = plan_conversion(
        old_bytes ? std::span<const uint8_t>(*old_bytes) : std::span<const uint8_t>(),
        options_.conversion);
    std::optional<std::string> kept;
    if (conversion.kind == Conversion::Kind::Replace) {
        // This happens before anything is staged, so a failure to keep the bytes aside stops the
        // run with nothing changed.
        kept = persist::keep_aside(system_data, ".unreadable");
        // Never written over without its bytes kept.
        if (!kept)
            return refuse(text::kFailed, "the damaged " + system_data + " could not be kept aside");
    }

    StagedReplacement replacement;
    // The package side joins with "/", while `folder` already ends in one.
    for (std::string_view file : kUpdateFiles) {
        if (!replacement.stage_copy(options_.package_dir + "/" + std::string(file),
                                    *folder + std::string(file)))
            return refuse(text::kFailed, replacement.error());
    }
    // Only Convert keeps the previous file as sys_.dat.bak; Replace has its bytes kept already;
    // Missing and Current stage nothing for sys_.dat.
    if (conversion.kind == Conversion::Kind::Convert &&
        !replacement.stage_bytes(system_data, conversion.bytes, saves->path(kSystemDataBackup)))
        return refuse(text::kFailed, replacement.error());
    if (conversion.kind == Conversion::Kind::Replace &&
        !replacement.stage_bytes(system_data, conversion.bytes))
        return refuse(text::kFailed, replacement.error());
    // Nothing in the installation or the save folder is replaced before this commit.
    if (!replacement.commit()) return refuse(text::kFailed, replacement.error());

    // Replace has to reach here with `kept` set, so the message names where the old bytes are.
    if (conversion.kind == Conversion::Kind::Replace) {
        std::fprintf(stderr, "updater: %s; written anew with the default settings%s%s\n",
                     conversion.error.c_str(), kept ? ", the old bytes are kept in " : "",
                     kept ? kept->c_str() : "");
        // Appended piece by piece: GCC 12 takes `"\n" + std::string(...)` for an overlapping
        // copy once the libc calls are fortified.
        std::string message(text::kFinished);
        message.append("\n\n").append(text::kSystemDataReset);
        if (kept) message.append("\n").append(text::kSystemDataKept).append(*kept);
        show(message, MessageBoxKind::Ok);
        return kUpdated;
    }
    show(text::kFinished, MessageBoxKind::Ok);
    return kUpdated;
}

}  // namespace

// A fresh Run for each call; it holds no state between updates.
int run_update(const UpdateOptions& options, const ShowBox& show_box) {
    return Run(options, show_box)();
}

}  // namespace lv::updater
