// What the updater reads from the player's disk: any sys_.dat bytes are left alone,
// replaced with the defaults (with a reason) or converted into a file the runtime reads as
// valid; any install
// record text gives a folder or nothing, never more than it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "persist/install_record.h"
#include "persist/system_data.h"
#include "updater/system_data_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lv;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (persist::uninstall_folder(text).size() > size) std::abort();

    const persist::MixerVolumes system{1, 2, 3, 4};
    updater::ConversionInputs inputs;
    inputs.installed_faces = [] {
        return std::vector<std::string>{"IPAGothic", "\x82\x6c\x82\x72"};
    };
    inputs.system_volumes = [&] { return system; };
    const updater::Conversion c = updater::plan_conversion({data, size}, inputs);
    switch (c.kind) {
        case updater::Conversion::Kind::Replace: {
            // A damaged file: a reason, and a new file with the defaults.
            if (c.error.empty()) std::abort();
            persist::SystemData read;
            if (!persist::parse_system_data(c.bytes, system, read)) std::abort();
            if (read.settings != persist::default_settings(system)) std::abort();
            break;
        }
        case updater::Conversion::Kind::Convert: {
            persist::SystemData read;
            if (!persist::parse_system_data(c.bytes, system, read)) std::abort();
            break;
        }
        default:
            if (!c.bytes.empty()) std::abort();
            break;
    }
    return 0;
}
