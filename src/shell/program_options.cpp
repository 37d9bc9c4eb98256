/*
 * Turns the command line into ParsedOptions. parse_options runs a Parser that hands each argument
 * after argv[0] to take. An option that needs a value pulls the next argument through next, which
 * advances the shared index i_. Parsing stops at the first help, version or error, and later
 * arguments are left unread. Any argument not starting with '-' sets game_dir, so the last one
 * wins. help_text builds the usage text, including the default SoundFont as resolved on this
 * machine.
 */
#include "shell/program_options.h"

#include <charconv>
#include <filesystem>

#include "audio/default_soundfont.h"
#include "audio/fluid_synthesizer.h"

namespace lv::shell {

namespace {

// Appended to the invalid-value and unknown-option errors; the missing-value error in next goes
// without it.
const char kTryHelp[] = "Try 'LantrnVo --help' for more information.\n";

bool parse_uint(const std::string& s, uint64_t& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole string must be consumed. "12x" and "" fail, "-3" and "+3" fail because from_chars
    // takes no sign for unsigned types, and a value beyond uint64_t fails with
    // result_out_of_range.
    return ec == std::errc() && p == s.data() + s.size();
}

// A comma-separated list of tick numbers; empty items are skipped.
bool parse_ticks(const std::string& list, std::set<uint64_t>& ticks) {
    size_t pos = 0;
    // The <= lets an empty list pass once and lets a trailing comma give one empty item. For
    // example, "5,,7," inserts 5 and 7, skips the two empty items and returns true; repeated ticks
    // collapse in the set.
    while (pos <= list.size()) {
        const size_t comma = list.find(',', pos);
        const std::string item =
            list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        uint64_t v = 0;
        if (!item.empty()) {
            if (!parse_uint(item, v)) return false;
            ticks.insert(v);
        }
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return true;
}

// Walks the arguments; each option that takes a value reads the next one.
class Parser {
  public:
    Parser(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

    ParsedOptions run() {
        ParsedOptions r;
        // i_ is a member so that next can step over an option's value; the loop's ++ then moves
        // past it.
        for (i_ = 1; i_ < argc_; ++i_) {
            if (!take(argv_[i_], r)) break;
        }
        return r;
    }

  private:
    // False when the option ends the parsing (with the outcome set).
    bool take(const std::string& a, ParsedOptions& r) {
        ProgramOptions& o = r.options;
        HeadlessOptions& h = o.headless_run;
        std::string value;
        uint64_t v = 0;
        const auto bad_value = [&] {
            r.outcome = ParsedOptions::Outcome::Error;
            // The message names the option, not the rejected value.
            r.error = "LantrnVo: invalid value for " + a + "\n" + kTryHelp;
            return false;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--no-browser") {
            h.no_browser = true;
        } else if (a == "--new-game") {
            o.new_game = true;
        } else if (a == "--scale") {
            if (!next(a, value, r)) return false;
            // Only 1 to 16 are accepted; the default 0 ("largest that fits") cannot be given
            // explicitly.
            if (!parse_uint(value, v) || v < 1 || v > 16) return bad_value();
            o.windowed.scale = static_cast<int>(v);
        } else if (a == "--ticks") {
            if (!next(a, value, r)) return false;
            if (!parse_uint(value, v)) return bad_value();
            h.ticks = v;
        } else if (a == "--measure-ticks") {
            if (!next(a, value, r)) return false;
            // Zero is refused, because measure_ticks 0 means no measurement at all.
            if (!parse_uint(value, v) || v == 0) return bad_value();
            o.windowed.measure_ticks = v;
        } else if (a == "--measure-after") {
            if (!next(a, value, r)) return false;
            if (!parse_uint(value, v)) return bad_value();
            o.windowed.measure_after = v;
        } else if (a == "--soundfont") {
            // The string options write straight into their fields, so a repeated option keeps its
            // last value.
            if (!next(a, o.soundfont, r)) return false;
        } else if (a == "--input") {
            if (!next(a, h.input_file, r)) return false;
        } else if (a == "--out") {
            if (!next(a, h.out_dir, r)) return false;
        } else if (a == "--state") {
            if (!next(a, h.state_file, r)) return false;
        } else if (a == "--audio-out") {
            if (!next(a, h.audio_out, r)) return false;
        } else if (a == "--shot-source") {
            if (!next(a, value, r)) return false;
            if (value == "window")
                h.shot_source = ShotSource::Window;
            else if (value == "backbuffer")
                h.shot_source = ShotSource::BackBuffer;
            else
                return bad_value();
        } else if (a == "--shot-at" || a == "--state-at") {
            if (!next(a, value, r)) return false;
            // A repeated --shot-at or --state-at adds to the same set; it does not replace it.
            if (!parse_ticks(value, a == "--shot-at" ? h.shot_at : h.state_at)) return bad_value();
        } else if (a == "--save-dir") {
            if (!next(a, value, r)) return false;
            o.save_dir = value;
        } else if (a == "--help" || a == "-h") {
            r.outcome = ParsedOptions::Outcome::Help;
            return false;
        } else if (a == "--version") {
            r.outcome = ParsedOptions::Outcome::Version;
            return false;
        } else if (!a.empty() && a[0] == '-') {
            r.outcome = ParsedOptions::Outcome::Error;
            r.error = "LantrnVo: unknown option " + a + "\n" + kTryHelp;
            return false;
        } else {
            // A repeated bare argument replaces the game folder chosen before it.
            o.game_dir = a;
        }
        return true;
    }

    // The value after option `a`; false (an error) at the end of the arguments.
    bool next(const std::string& a, std::string& value, ParsedOptions& r) {
        // With argv {"prog", "--scale", "2"} and i_ at 1, the test 2 >= 3 is false, so value
        // becomes "2" and i_ becomes 2.
        if (i_ + 1 >= argc_) {
            r.outcome = ParsedOptions::Outcome::Error;
            r.error = "LantrnVo: " + a + " needs a value\n";
            return false;
        }
        value = argv_[++i_];
        return true;
    }

    int argc_;
    const char* const* argv_;
    // Overwritten by run before use.
    int i_ = 1;
};

// The default SoundFont on this machine, and the file the alternative's link leads to.
std::string default_soundfont_here() {
    const std::string path = audio::default_soundfont();
    std::error_code ec;
    const auto target = std::filesystem::canonical(path, ec);
    // The bare path is returned when canonical fails (for example, no such file) or the path is
    // already canonical. Otherwise the link's target is appended, indented to the help text's
    // description column.
    if (ec || target == path) return path;
    return path + ",\n                          which is " + target.string();
}

}  // namespace

ParsedOptions parse_options(int argc, const char* const* argv) {
    return Parser(argc, argv).run();
}

std::string help_text() {
    // The SoundFont defaults are spliced in as std::string pieces. default_soundfont_here is
    // called each time the help is built, so it reflects this machine's files at that moment.
    return std::string("Usage: LantrnVo [OPTION]... [GAME_DIR]\n") +
           "  or:  LantrnVo --headless --ticks N [OPTION]... [GAME_DIR]\n"
           "Plays the game in GAME_DIR. Without it: the program's own folder when it holds a\n"
           "game, else the game played last, else the installed sample game.\n"
           "\n"
           "      --scale N           window scale factor (default: the largest that fits)\n"
           "      --new-game          start the story at once, without the title screen\n"
           "      --soundfont FILE    General MIDI SoundFont for the music (default:\n"
           "                          " +
           std::string(audio::kDebianDefaultSoundFont) +
           "\n"
           "                          when it exists, else\n"
           "                          " +
           std::string(audio::FluidSynthesizer::kDefaultSoundFont) +
           ";\n"
           "                          here: " +
           default_soundfont_here() +
           ";\n"
           "                          --headless plays the second unless given one)\n"
           "      --save-dir DIR      keep saves and sys_.dat in DIR (default: the game\n"
           "                          folder, or a folder under ~/.local/share/lantrnvo when\n"
           "                          the game folder cannot be written)\n"
           "      --measure-ticks N   run N ticks in the window, then print timing figures\n"
           "      --measure-after N   begin the figures of --measure-ticks after N ticks\n"
           "      --headless          run without a display on a virtual clock; with it:\n"
           "        --ticks N           how many ticks to run\n"
           "        --input FILE        scripted input\n"
           "        --shot-at T1,...    screenshots after these ticks, into --out\n"
           "        --shot-source window|backbuffer\n"
           "        --state-at T1,...   state dumps after these ticks, into --out\n"
           "        --out DIR           folder for shots and states (default: .)\n"
           "        --state FILE        the state at the end of the run\n"
           "        --audio-out FILE    the mixed sound as a WAV file\n"
           "        --no-browser        act as a desktop without a browser\n"
           "  -h, --help              display this help and exit\n"
           "      --version           output version information and exit\n"
           "\n"
           "Environment: XDG_DATA_HOME, XDG_CONFIG_HOME, LANTRNVO_GAME_READ_ONLY=1 (treat the\n"
           "game folder as read-only). See LantrnVo(6).\n";
}

std::string version_text(const char* version) {
    // The version string is used as given, followed by a newline.
    return std::string("LantrnVo (Lanterne runtime) ") + version + "\n";
}

}  // namespace lv::shell
