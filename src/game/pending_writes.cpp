// The player's files whose replacement finishes on a later tick: a failure there is shown
// as the writer shows it when the write itself fails.
#include "game/engine.h"
#include "persist/pending_replacements.h"

namespace lv {

void Engine::on_write_failure(const std::string& path, std::function<void(int)> show) {
    if (persist::pending_replacements() == 0) return;
    write_failure_boxes_[path] = std::move(show);
}

void Engine::settle_file_writes(bool wait) {
    if (wait)
        persist::finish_replacements();
    else if (persist::pending_replacements() > 0)
        persist::advance_replacements();
    for (const persist::ReplacementFailure& failure : persist::take_replacement_failures()) {
        const auto box = write_failure_boxes_.find(failure.path);
        // sys_.dat has never had a box of its own: its next write tries again.
        if (box == write_failure_boxes_.end()) continue;
        const auto show = std::move(box->second);
        write_failure_boxes_.erase(box);
        show(failure.error);
    }
    if (persist::pending_replacements() == 0) write_failure_boxes_.clear();
}

}  // namespace lv
