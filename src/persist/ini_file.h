#pragma once
// Reading single values from an INI file with the rules of the Windows profile functions
// the game relied on: section and key names compare without regard to ASCII case, the
// first matching key wins, surrounding blanks and one pair of matching quotes are removed
// from the value, and a missing file, section or key yields the caller's default.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lv::persist {

// The value of `key` in `section` of the INI text, or nullopt when it is not there.
// A key given without "=" has no value (nullopt). Any bytes are accepted.
std::optional<std::string> find_ini_value(std::string_view text, std::string_view section,
                                          std::string_view key);

// A file name and the folder it belongs to.
class IniFile {
  public:
    // Stores the name and the current working directory at this moment.
    void set_file(std::string name);
    // Stores the name and an explicit folder.
    void set_file(std::string name, std::string directory);

    // Reads the key from "directory/name" into `out`, cut to `buffer_size` - 1 bytes as the
    // profile query's buffer would be; the default when the file, section or key is
    // missing. True when the text stored is not empty. Without a file name it returns false
    // and leaves `out` alone.
    bool read_value(std::string_view section, std::string_view key, std::string& out,
                    std::string_view default_value, size_t buffer_size = 256) const;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace lv::persist
