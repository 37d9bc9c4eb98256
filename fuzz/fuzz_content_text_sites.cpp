// libFuzzer target: the text sites of any content file. Replacing every site's literal with
// a new one gives a file whose sites are the same paths holding the new texts.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/content_text_sites.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lv::authoring;
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    ContentTextSites sites;
    std::string error;
    if (!find_content_text_sites(source, sites, error)) return 0;
    std::vector<ContentTextSite> in_file_order = sites.sites;
    std::sort(in_file_order.begin(), in_file_order.end(),
              [](const auto& a, const auto& b) { return a.begin < b.begin; });
    std::string changed;
    size_t copied = 0;
    for (const auto& site : in_file_order) {
        if (site.begin < copied || site.end > source.size()) std::abort();
        changed.append(source.substr(copied, site.begin - copied));
        changed += toml_string_literal(site.value + "\n\"x");
        copied = site.end;
    }
    changed.append(source.substr(copied));
    ContentTextSites again;
    if (!find_content_text_sites(changed, again, error)) std::abort();
    if (again.sites.size() != sites.sites.size()) std::abort();
    for (size_t i = 0; i < sites.sites.size(); ++i)
        if (again.sites[i].path != sites.sites[i].path ||
            again.sites[i].value != sites.sites[i].value + "\n\"x")
            std::abort();
    return 0;
}
