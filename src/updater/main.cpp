// updater [--package DIR] [--target DIR] [--save-dir DIR]
// updater --headless [--input FILE] [--state FILE] [--package DIR] [--target DIR]
//         [--save-dir DIR]
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "persist/file_contents.h"
#include "persist/json_writer.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl_platform_factory.h"
#include "updater/answer_file.h"
#include "updater/system_inputs.h"
#include "updater/update_run.h"

namespace {

using lv::platform::MessageBoxKind;
using lv::platform::MessageBoxResult;

void usage() {
    std::fprintf(stderr,
                 "usage: updater [--package DIR] [--target DIR] [--save-dir DIR]\n"
                 "       updater --headless [--input FILE] [--state FILE] [--package DIR]\n"
                 "               [--target DIR] [--save-dir DIR]\n"
                 "Installs the update in DIR (default: the folder named by the install record\n"
                 "the game writes) from the package folder (default: the current folder).\n"
                 "sys_.dat is converted where the game keeps it: --save-dir when the game\n"
                 "is played with one, else the installation folder, or the game's folder\n"
                 "under ~/.local/share/lantrnvo when the installation cannot be written.\n");
}

// Without a system message box (no display), a player at a terminal answers there;
// anyone else gets the answer that changes nothing.
MessageBoxResult terminal_box(const std::string& text, const std::string& caption,
                              MessageBoxKind kind) {
    std::fprintf(stderr, "[%s]\n%s\n", caption.c_str(), text.c_str());
    // An Ok box only informs, so it is answered without reading anything.
    if (kind == MessageBoxKind::Ok) return MessageBoxResult::Ok;
    // With no terminal on stdin, or at end of input, the answer is No; only a line starting with y
    // or Y counts as Yes.
    if (!::isatty(STDIN_FILENO)) return MessageBoxResult::No;
    std::fprintf(stderr, "(y/n) ");
    std::string line;
    if (!std::getline(std::cin, line)) return MessageBoxResult::No;
    return !line.empty() && (line[0] == 'y' || line[0] == 'Y') ? MessageBoxResult::Yes
                                                               : MessageBoxResult::No;
}

MessageBoxResult desktop_box(const std::string& text, const std::string& caption,
                             MessageBoxKind kind) {
    // When the system box returns nothing, the terminal takes over.
    if (auto answer = lv::platform::show_message_box_without_window(text, caption, kind))
        return *answer;
    return terminal_box(text, caption, kind);
}

// Writes each box the headless platform recorded, in order, with its answer, and the exit code, as
// one JSON object ending in a newline; any result other than Yes or No is written as ok.
std::string state_json(const lv::platform::HeadlessPlatform& boxes, int exit_code) {
    lv::persist::JsonWriter j;
    j.begin_object();
    j.key("message_boxes").begin_array();
    for (const auto& b : boxes.message_boxes()) {
        const char* answer = b.answer == MessageBoxResult::Yes  ? "yes"
                             : b.answer == MessageBoxResult::No ? "no"
                                                                : "ok";
        j.begin_object()
            .field("text", b.text)
            .field("caption", b.caption)
            .field("kind", b.kind == MessageBoxKind::Ok ? "ok" : "yesno")
            .field("answer", answer)
            .end_object();
    }
    j.end_array();
    j.field("exit_code", exit_code);
    j.end_object();
    return j.str() + "\n";
}

}  // namespace

// Parses the options, then runs the update with desktop message boxes, or headlessly with answers
// queued from a file and the boxes written to a state file.
int main(int argc, char** argv) {
    lv::updater::UpdateOptions options;
    bool headless = false;
    std::string input_file, state_file;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as the option's value, moving i past it, or reports an option
        // that ends the command line.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "updater: %s needs a value\n", a.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--input" || a == "--state" || a == "--target" || a == "--package" ||
                   a == "--save-dir") {
            // The comma expression prints usage and returns 2, the code for every command-line
            // fault; a repeated option keeps its last value.
            if (!value(v)) return usage(), 2;
            if (a == "--input") input_file = v;
            if (a == "--state") state_file = v;
            if (a == "--target") options.target = v;
            if (a == "--package") options.package_dir = v;
            if (a == "--save-dir") options.save_dir = v;
        } else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "updater: unknown argument %s\n", a.c_str());
            return usage(), 2;
        }
    }
    // The answer and state files serve only the headless platform, so they are refused without
    // --headless.
    if (!headless && (!input_file.empty() || !state_file.empty())) {
        std::fprintf(stderr, "updater: --input and --state need --headless\n");
        return usage(), 2;
    }
    // The conversion inputs are gathered before the mode is chosen, so both modes convert with the
    // same inputs.
    options.conversion = lv::updater::system_conversion_inputs();

    if (!headless) return lv::updater::run_update(options, desktop_box);

    lv::platform::HeadlessPlatform boxes;
    if (!input_file.empty()) {
        // The answer file is read with a size limit of 1 << 20 bytes, 1 MiB.
        const auto text = lv::persist::read_file_contents(input_file, 1 << 20);
        if (!text) {
            std::fprintf(stderr, "updater: cannot read %s\n", input_file.c_str());
            return 2;
        }
        std::string error;
        const auto answers =
            lv::updater::parse_answers(std::string(text->begin(), text->end()), error);
        if (!answers) {
            std::fprintf(stderr, "updater: %s: %s\n", input_file.c_str(), error.c_str());
            return 2;
        }
        // Answers are queued in the order the file lists them.
        for (MessageBoxResult a : *answers) boxes.queue_answer(a);
    }
    const int code = lv::updater::run_update(
        options, [&](const std::string& text, const std::string& caption, MessageBoxKind kind) {
            return boxes.message_box(text, caption, kind);
        });
    // The state is written after the run, replacing any earlier file; a failed write returns 2 in
    // place of the run's own code.
    if (!state_file.empty()) {
        std::ofstream out(state_file, std::ios::binary | std::ios::trunc);
        out << state_json(boxes, code);
        if (!out) {
            std::fprintf(stderr, "updater: cannot write %s\n", state_file.c_str());
            return 2;
        }
    }
    return code;
}
