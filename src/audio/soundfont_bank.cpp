#include "audio/soundfont_bank.h"

#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "audio/sound_stream.h"
#include "audio/soundfont_cut_cache.h"
#include "persist/file_contents.h"
#include "persist/path_case.h"
#include "platform/thread_priority.h"

namespace lv::audio {

namespace {

constexpr int kNiceSteps = 10;

// The programs every MIDI file in `folder` can select; nothing when one cannot be read.
std::optional<std::set<int>> programs_in_folder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    constexpr size_t kMaxFile = 16u << 20;
    std::error_code ec;
    std::vector<std::vector<uint8_t>> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (!persist::same_name_ignoring_case(entry.path().extension().string(), ".mid") ||
            !entry.is_regular_file(ec))
            continue;
        auto bytes = persist::read_file_contents(entry.path().string(), kMaxFile + 1);
        if (!bytes || bytes->size() > kMaxFile) return std::nullopt;
        files.push_back(std::move(*bytes));
    }
    std::set<int> programs;
    if (ec || files.empty() || !midi_programs_used(files, programs)) return std::nullopt;
    return programs;
}

// A cut made by this load, to be kept once the music no longer waits for it.
struct CutToKeep {
    std::string file, key;
    SoundFontSubset cut;
};

SoundFontBank::Source load(FluidSynthesizer& synth, const SoundFontBankRequest& request,
                           std::optional<CutToKeep>& keep, std::string& error) {
    using Source = SoundFontBank::Source;
    const std::string folder = persist::resolve_path_ignoring_case(request.music_folder);
    // Without the music's programs every preset is kept: the whole bank, read by the
    // same loader.
    std::set<int> programs;
    if (const auto used = programs_in_folder(folder))
        programs = *used;
    else
        for (int p = 0; p < 128; ++p) programs.insert(p);
    std::optional<std::string> key;
    std::string file;
    if (!request.cache_folder.empty()) {
        key = soundfont_cut_key(request.soundfont, programs);
        file = soundfont_cut_path(request.cache_folder, request.soundfont, programs);
    }
    SoundFontSubset cut;
    // A kept cut the synthesizer refuses is made again, never played.
    if (key && load_soundfont_cut(file, *key, request.soundfont, cut) &&
        synth.load_soundfont_cut(std::move(cut)))
        return Source::Cache;
    std::string why;
    // A file this cannot read is not handed to the synthesizer, whose loaders would each
    // report it on the terminal.
    if (!make_soundfont_subset(request.soundfont, programs, cut, why)) {
        error = "the SoundFont " + request.soundfont + " cannot be read (" + why + ")";
        return Source::None;
    }
    if (key) keep = CutToKeep{file, *key, cut};
    if (synth.load_soundfont_cut(std::move(cut))) return Source::Cut;
    keep.reset();
    error = "the synthesizer refuses the SoundFont " + request.soundfont;
    return Source::None;
}

}  // namespace

SoundFontBank::~SoundFontBank() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool SoundFontBank::in_background() {
    return SoundStream::threaded();
}

void SoundFontBank::start(SoundFontBankRequest request) {
    std::lock_guard lock(mutex_);
    if (state_ != State::Idle) return;
    request_ = std::move(request);
    state_ = State::Loading;
    if (!in_background()) return;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No thread to be had: wait() loads it.
    }
}

bool SoundFontBank::started() const {
    std::lock_guard lock(mutex_);
    return state_ != State::Idle;
}

bool SoundFontBank::done() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Ended;
}

bool SoundFontBank::wait() {
    std::unique_lock lock(mutex_);
    if (state_ == State::Idle) return false;
    if (state_ == State::Loading && !thread_.joinable()) {
        lock.unlock();
        std::optional<CutToKeep> keep;
        std::string error;
        const Source source = load(synth_, request_, keep, error);
        if (keep) store_soundfont_cut(keep->file, keep->key, keep->cut);
        lock.lock();
        source_ = source;
        error_ = std::move(error);
        state_ = State::Ended;
    }
    changed_.wait(lock, [&] { return state_ == State::Ended; });
    return source_ != Source::None;
}

std::string SoundFontBank::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

SoundFontBank::Source SoundFontBank::source() const {
    std::lock_guard lock(mutex_);
    return source_;
}

void SoundFontBank::hold(bool on) {
    {
        std::lock_guard lock(mutex_);
        held_ = on;
    }
    changed_.notify_all();
}

void SoundFontBank::run() {
    // Reading the samples the first programs select takes a large bank a few hundred
    // milliseconds: the frames and the audio device's thread go first.
    platform::lower_this_thread_priority(kNiceSteps);
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !held_ || stopping_; });
        if (stopping_) {
            state_ = State::Ended;
            changed_.notify_all();
            return;
        }
    }
    // request_ is not written again once the thread runs.
    std::optional<CutToKeep> keep;
    std::string error;
    const Source source = load(synth_, request_, keep, error);
    {
        std::lock_guard lock(mutex_);
        source_ = source;
        error_ = std::move(error);
        state_ = State::Ended;
    }
    changed_.notify_all();
    // After the music is let go: a write to a slow or full disk delays nothing.
    if (keep) store_soundfont_cut(keep->file, keep->key, keep->cut);
}

}  // namespace lv::audio
