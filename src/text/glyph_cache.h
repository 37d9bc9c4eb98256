#pragma once
// A bounded least-recently-used store of rasterised characters.
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

#include "text/glyph_bitmap.h"

namespace lv::text {

struct GlyphKey {
    uint32_t face = 0;   // the renderer's number for a loaded font file
    int32_t height = 0;  // cell height in pixels
    int32_t format = 0;  // glyph format, or 0 for an entry that only holds the advance
    uint32_t code = 0;   // Shift-JIS character code
    bool operator==(const GlyphKey&) const = default;
};

class GlyphCache {
  public:
    explicit GlyphCache(size_t capacity = 4096);

    // The stored glyph, now the most recently used; null when absent. The pointer
    // stays valid until the next `insert` or `clear`.
    const GlyphBitmap* find(const GlyphKey& key);
    // Stores (or replaces) a glyph, dropping the least recently used one when full.
    const GlyphBitmap& insert(const GlyphKey& key, GlyphBitmap glyph);
    void clear();

    size_t size() const { return index_.size(); }
    size_t capacity() const { return capacity_; }

  private:
    struct KeyHash {
        size_t operator()(const GlyphKey& k) const;
    };
    struct Entry {
        GlyphKey key;
        GlyphBitmap glyph;
    };
    size_t capacity_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<GlyphKey, std::list<Entry>::iterator, KeyHash> index_;
};

}  // namespace lv::text
