// The save file reader: any bytes are either refused with a reason or give a SaveData that
// the writer accepts and that writes back into a file no longer than the input (only
// bytes the game ignores are dropped) and reads again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "persist/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lv::persist;
    const SaveReadResult read = parse_save({data, size});
    if (!read) {
        if (read.error.empty()) std::abort();
        return 0;
    }
    if (check_save_data(*read.data)) std::abort();
    const auto written = encode_save(*read.data);
    if (written.size() > size) std::abort();
    const SaveReadResult again = parse_save(written);
    if (!again || !(*again.data == *read.data)) std::abort();
    return 0;
}
