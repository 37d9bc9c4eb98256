// The version dialog's model: what it shows, and the link that leaves full screen before
// the browser opens while the dialog stays open.
#include "dialogs/version_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lv::dialogs {
namespace {

using platform::ControlKind;
using platform::Notification;

// The address every dialog in these tests is built with; the last label and the expected open and
// copy calls compare against it character for character.
constexpr const char* kAddress = "https://example.org/home/";

// Hooks that log each call as one line in `calls`, so a test can check both which hooks ran and
// their order with a single vector comparison; the three flags set what the hooks report.
struct Fake {
    bool fullscreen = false;
    bool browser_starts = true;
    bool clipboard = true;
    std::vector<std::string> calls;

    // Every lambda captures `this`, so the Fake must outlive the dialog holding these hooks; each
    // test declares both in the same scope.
    VersionHooks hooks() {
        VersionHooks h;
        h.fullscreen = [this] { return fullscreen; };
        h.leave_fullscreen = [this] {
            calls.push_back("leave full screen");
            // Leaving full screen clears the flag, so later full-screen queries report a window
            // and the link test can check the flag afterwards.
            fullscreen = false;
        };
        h.open_url = [this](const std::string& address) {
            calls.push_back("open " + address);
            return browser_starts;
        };
        h.copy = [this](const std::string& text) {
            calls.push_back("copy " + text);
            return clipboard;
        };
        h.tell = [this](const std::string& text) { calls.push_back("tell " + text); };
        return h;
    }
};

// Sends the Pressed notification for `control`, with zero and an empty string as the remaining
// arguments.
void press(VersionDialog& d, int control) {
    d.notify(control, Notification::Pressed, 0, "");
}

TEST(VersionDialog, ShowsTheProductTheHomePageAndItsButtons) {
    Fake fake;
    VersionDialog d(kAddress, fake.hooks());
    EXPECT_EQ(d.view().title, "バージョン情報");
    std::vector<std::string> labels;
    std::vector<bool> centred;
    for (const auto& c : d.view().controls)
        if (c.kind == ControlKind::Label) {
            labels.push_back(c.text);
            centred.push_back(c.centred);
        }
    ASSERT_EQ(labels.size(), 4u);
    // Only the first two labels are centred; the second label's text is not checked here.
    EXPECT_EQ(centred, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(labels[0], "Lanterne ぷらす Voice   Version 1.11");
    EXPECT_EQ(labels[2], "ホームページ");
    EXPECT_EQ(labels[3], kAddress);
    std::vector<std::pair<int, std::string>> buttons;
    for (const auto& c : d.view().controls)
        if (c.kind == ControlKind::Button) buttons.emplace_back(c.id, c.text);
    // The link button, id 1001, comes before OK, id 1, in the dialog's control order.
    EXPECT_EQ(buttons, (std::vector<std::pair<int, std::string>>{{1001, "りんく～"}, {1, "OK"}}));
}

TEST(VersionDialog, TheLinkOpensTheAddressAndTheDialogStaysOpen) {
    struct Case {
        const char* name;
        bool fullscreen;
        bool browser_starts;
        bool clipboard;
        std::vector<std::string> calls;
    };
    const std::string open = std::string("open ") + kAddress;
    const std::string copy = std::string("copy ") + kAddress;
    const std::string no_browser = "tell ブラウザを起動できませんでした。\n";
    // The message when the copy succeeds; `to_copy` below is the one shown when the clipboard also
    // fails, so the address can still be copied by hand.
    const std::string copied =
        no_browser + "ホームページのアドレスをクリップボードにコピーしました。\n\n" + kAddress;
    const std::string to_copy = no_browser + "ホームページのアドレス:\n\n" + kAddress;
    // Each case lists the exact hook calls expected for one press of the link; the fourth combines
    // leaving full screen with both failures.
    const Case cases[] = {
        {"in a window", false, true, true, {open}},
        {"in full screen: the desktop comes back first",
         true,
         true,
         true,
         {"leave full screen", open}},
        {"no browser: the address goes to the clipboard and a box says so",
         false,
         false,
         true,
         {open, copy, copied}},
        {"no browser and no clipboard: the box shows the address to copy",
         true,
         false,
         false,
         {"leave full screen", open, copy, to_copy}},
    };
    for (const Case& c : cases) {
        Fake fake;
        fake.fullscreen = c.fullscreen;
        fake.browser_starts = c.browser_starts;
        fake.clipboard = c.clipboard;
        VersionDialog d(kAddress, fake.hooks());
        press(d, kIdLink);
        EXPECT_EQ(fake.calls, c.calls) << c.name;
        // A false result means the dialog has not ended, whichever way the link went.
        EXPECT_FALSE(d.result()) << c.name;
        // Cases starting in full screen must have left it through the hook; the others never
        // entered it.
        EXPECT_FALSE(fake.fullscreen) << c.name;
    }
}

TEST(VersionDialog, OkAndCancelEndIt) {
    for (int button : {platform::kIdOk, platform::kIdCancel}) {
        Fake fake;
        VersionDialog d(kAddress, fake.hooks());
        press(d, button);
        EXPECT_EQ(d.result(), button);
        press(d, kIdLink);  // an ended dialog takes nothing more
        // Neither button leaves full screen or copies anything, so any hook call in the log could
        // only come from the ignored link press.
        EXPECT_TRUE(fake.calls.empty());
    }
}

}  // namespace
}  // namespace lv::dialogs
