/*
 * Keeps glyphs in a list ordered by use, with a hash index of list iterators; splicing moves an
 * entry to the front without invalidating the iterators that the index holds.
 */
#include "text/glyph_cache.h"

#include <algorithm>
#include <utility>

namespace lv::text {

size_t GlyphCache::KeyHash::operator()(const GlyphKey& k) const {
    uint64_t h = k.face;
    // Each field is folded in by a 64-bit multiply and an xor, and the high bits are mixed down at
    // the end.
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.height);
    h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(k.format);
    h = h * 0x9E3779B97F4A7C15ull ^ k.code;
    return static_cast<size_t>(h ^ (h >> 29));
}

GlyphCache::GlyphCache(size_t capacity) : capacity_(std::max<size_t>(capacity, 1)) {}

const GlyphBitmap* GlyphCache::find(const GlyphKey& key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, it->second);
    return &it->second->glyph;
}

const GlyphBitmap& GlyphCache::insert(const GlyphKey& key, GlyphBitmap glyph) {
    if (const auto it = index_.find(key); it != index_.end()) {
        it->second->glyph = std::move(glyph);
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->glyph;
    }
    // With capacity 2, inserting A and B, finding A and then inserting C drops B.
    if (index_.size() >= capacity_) {
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    entries_.push_front({key, std::move(glyph)});
    index_.emplace(key, entries_.begin());
    return entries_.front().glyph;
}

void GlyphCache::clear() {
    index_.clear();
    entries_.clear();
}

}  // namespace lv::text
