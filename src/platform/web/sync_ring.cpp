// The browser has no kernel to flush in the background: its writers store their folder
// when they replace a file (file_sync.cpp), and the ring is never available.
#include "platform/sync_ring.h"

namespace lv::platform {

struct SyncRing::Ring {};

SyncRing::SyncRing() = default;
SyncRing::~SyncRing() = default;

bool SyncRing::available() const {
    return false;
}

bool SyncRing::submit(int, uint64_t) {
    return false;
}

std::vector<SyncRing::Completion> SyncRing::collect(bool) {
    return {};
}

}  // namespace lv::platform
