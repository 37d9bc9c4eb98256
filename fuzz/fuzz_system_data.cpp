// The system data file reader: any bytes give a SystemData without reading outside the
// input, and whatever was read writes back and reads again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "persist/system_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lv::persist;
    const MixerVolumes system{1, 2, 3, 4};
    SystemData read;
    const bool valid = parse_system_data({data, size}, system, read);
    if (!valid && !read.read_map.empty()) std::abort();

    const auto written = serialize_system_data(read, read.settings.windowed);
    SystemData again;
    if (!parse_system_data(written, system, again)) std::abort();
    SystemData expected = read;
    expected.settings.windowed = written_windowed(read.settings, read.settings.windowed);
    if (!(again == expected)) std::abort();
    return 0;
}
