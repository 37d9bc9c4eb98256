// Compression container decoding: any input either decodes to exactly the announced size
// or throws one of the two documented exception types.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "persist/compression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out;
    try {
        lv::compression::uncompress(data, size, out);
        if (out.size() != lv::compression::read_header({data, size}).decoded_size) std::abort();
    } catch (const lv::compression::compression_error&) {
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
