#pragma once
// The version dialog: the product's name and version, the home page's address and a
// button that opens it in the desktop's browser.
#include <functional>
#include <optional>
#include <string>

#include "platform/dialog.h"

namespace lv::dialogs {

inline constexpr int kIdLink = 1001;

struct VersionHooks {
    // Whether the game shows full screen now.
    std::function<bool()> fullscreen;
    // Gives the desktop back before the browser comes up (full screen only).
    std::function<void()> leave_fullscreen;
    // Opens the address in the desktop's browser; false when it could not be started.
    std::function<bool(const std::string& address)> open_url;
    // Puts text on the desktop's clipboard; false when there is none.
    std::function<bool(const std::string& text)> copy;
    // Shows a box with one OK button.
    std::function<void(const std::string& text)> tell;
};

class VersionDialog : public platform::Dialog {
  public:
    static constexpr const char* kProductLine = "Lanterne ぷらす Voice   Version 1.11";
    // The box when the browser could not be started; the address follows on a line of its own.
    static constexpr const char* kNoBrowser = "ブラウザを起動できませんでした。";
    static constexpr const char* kAddressCopied =
        "ホームページのアドレスをクリップボードにコピーしました。";
    static constexpr const char* kAddressToCopy = "ホームページのアドレス:";

    VersionDialog(std::string home_page, VersionHooks hooks);

    const platform::DialogView& view() const override { return view_; }
    void notify(int control, platform::Notification what, int value,
                const std::string& text) override;
    std::optional<int> result() const override { return result_; }

    const std::string& home_page() const { return home_page_; }

  private:
    void open_link();

    std::string home_page_;
    VersionHooks hooks_;
    platform::DialogView view_;
    std::optional<int> result_;
};

}  // namespace lv::dialogs
