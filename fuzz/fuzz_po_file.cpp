// libFuzzer target: the PO reader on any bytes. What it accepts must come back the same
// through the writer.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "authoring/po_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = lv::authoring::read_po(text);
    if (!read) return 0;
    const auto again = lv::authoring::read_po(lv::authoring::write_po(*read.po));
    if (!again || again.po->entries.size() != read.po->entries.size()) std::abort();
    for (size_t i = 0; i < read.po->entries.size(); ++i) {
        const auto& a = read.po->entries[i];
        const auto& b = again.po->entries[i];
        if (a.context != b.context || a.id != b.id || a.text != b.text || a.fuzzy != b.fuzzy)
            std::abort();
    }
    return 0;
}
