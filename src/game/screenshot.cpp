// Screenshots (F11): the picture the window shows, as a PNG named after the local date
// and time in the screenshots folder of the game, and a notice in the window's title.
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "game/engine.h"
#include "graphics/png_io.h"
#include "persist/file_contents.h"
#include "persist/pending_replacements.h"

namespace lv {

namespace {

constexpr const char* kFolder = "screenshots";
constexpr uint64_t kNoticeUs = 2'000'000;

// "screenshots/LantrnVo-20261216-213005.png", or "...-2.png" and on when taken within
// the same second.
std::string free_name(const std::string& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = folder + "/LantrnVo-" + stamp;
    std::error_code ec;
    // A shot of the same second may still wait for its rename: a name is free only once
    // it has none pending.
    const auto taken = [&](const std::string& name) {
        persist::finish_replacements(name);
        return std::filesystem::exists(name, ec);
    };
    std::string name = base + ".png";
    for (int n = 2; taken(name) && n < 1000; ++n) name = base + "-" + std::to_string(n) + ".png";
    return name;
}

}  // namespace

void Engine::take_screenshot() {
    // What the window shows; the screen surface only before a window exists.
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (!platform.presented_picture(pixels, width, height)) {
        if (screen.empty()) return;
        pixels.assign(screen.pixels(), screen.pixels() + screen.pixel_count());
        width = screen.width();
        height = screen.height();
    }
    std::error_code ec;
    // Beside the saves: the game folder, or the save folder when that cannot be written.
    const std::string folder = save_path(kFolder);
    std::filesystem::create_directories(folder, ec);
    const std::string name = free_name(folder);
    // The window has no transparency: every pixel is saved opaque.
    for (uint32_t& p : pixels) p |= 0xFF000000u;
    std::string error;
    std::vector<uint8_t> png;
    // Written as the saves are: whole or not at all, and durable once reported.
    const bool written = graphics::encode_png(pixels.data(), width, height, png, &error) &&
                         persist::replace_file_contents(name, png);
    const auto report = [this, name](const std::string& why) {
        message_box("スクリーンショットを保存できませんでした\n" + name + "\n" + why);
    };
    if (!written) {
        report(error.empty() ? std::strerror(errno) : error);
        return;
    }
    on_write_failure(name, [report](int failed) { report(std::strerror(failed)); });
    last_screenshot_ = name;
    show_title_notice(name + " を保存しました");
}

void Engine::show_title_notice(const std::string& notice) {
    platform.set_title(std::string(kWindowTitle) + " — " + notice);
    platform.set_notice(notice);
    title_notice_until_us_ = platform.now_us() + kNoticeUs;
    if (title_notice_until_us_ == 0) title_notice_until_us_ = 1;
}

void Engine::end_title_notice() {
    if (title_notice_until_us_ == 0 || platform.now_us() < title_notice_until_us_) return;
    title_notice_until_us_ = 0;
    platform.set_title(kWindowTitle);
    platform.set_notice("");
}

}  // namespace lv
