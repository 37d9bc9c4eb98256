// Opening an address: what xdg-open's ending says about the browser, with a stand-in
// xdg-open on the PATH.
#include "platform/browser.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lv::platform {
namespace {

namespace fs = std::filesystem;

// A folder holding only an xdg-open with `body`, first on the PATH while it lives.
class FakeXdgOpen {
  public:
    explicit FakeXdgOpen(const char* body) {
        std::string pattern = (fs::temp_directory_path() / "lv-browser-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        if (body) {
            const fs::path script = dir_ / "xdg-open";
            std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
            chmod(script.c_str(), 0755);
        }
        old_path_ = getenv("PATH");
        setenv("PATH", dir_.c_str(), 1);
    }
    ~FakeXdgOpen() {
        setenv("PATH", old_path_.c_str(), 1);
        fs::remove_all(dir_);
    }
    fs::path dir() const { return dir_; }

  private:
    fs::path dir_;
    std::string old_path_;
};

TEST(OpenInBrowser, XdgOpensEndingSaysWhetherTheBrowserCame) {
    using std::chrono::milliseconds;
    struct Case {
        const char* name;
        const char* script;  // null: no xdg-open at all
        bool opened;
    };
    const Case cases[] = {
        {"handed to the desktop", "echo \"$1\" > \"${0%/*}/asked\"; exit 0", true},
        {"no browser (xdg-open's code 3)", "exit 3", false},
        {"the browser failed (code 4)", "exit 4", false},
        {"killed", "kill -9 $$", false},
        {"the browser runs in the foreground", "exec /bin/sleep 5", true},
        {"no xdg-open on the system", nullptr, false},
    };
    for (const Case& c : cases) {
        const FakeXdgOpen fake(c.script);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(open_in_browser("https://example.org/a b", milliseconds(300)), c.opened)
            << c.name;
        // A browser left running does not hold the game up past the patience.
        EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(3000)) << c.name;
    }
    const FakeXdgOpen fake("echo \"$1\" > \"${0%/*}/asked\"");
    ASSERT_TRUE(open_in_browser("https://example.org/a b", milliseconds(2000)));
    std::stringstream asked;
    asked << std::ifstream(fake.dir() / "asked").rdbuf();
    EXPECT_EQ(asked.str(), "https://example.org/a b\n");  // one argument, spaces and all
}

}  // namespace
}  // namespace lv::platform
