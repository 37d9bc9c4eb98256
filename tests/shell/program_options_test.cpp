/*
 * Checks parse_options, which returns an outcome (run, help, version or error), the error text and
 * the parsed options. Each option must land in its place: top-level, windowed or headless-run
 * settings. The tests also cover the defaults, which outcome wins when several options end the
 * program, the exact error messages, and that the help and version texts name every option.
 */
#include "shell/program_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lv::shell::parse_options;
using lv::shell::ParsedOptions;
using Outcome = ParsedOptions::Outcome;

// Puts the program name in front as argv[0]; the vector is taken by value, so the caller's list is
// unchanged, and data() supplies the array of pointers matching argc.
ParsedOptions parse(std::vector<const char*> args) {
    args.insert(args.begin(), "LantrnVo");
    return parse_options(static_cast<int>(args.size()), args.data());
}

TEST(ProgramOptions, EveryOptionLandsInItsRun) {
    // The empty item in "1,,3" is skipped, giving the set {1, 3}; the trailing "game" is the
    // positional game folder.
    const ParsedOptions p = parse({"--headless",
                                   "--ticks",
                                   "5",
                                   "--new-game",
                                   "--shot-at",
                                   "1,,3",
                                   "--state-at",
                                   "2",
                                   "--out",
                                   "o",
                                   "--state",
                                   "s.json",
                                   "--audio-out",
                                   "a.wav",
                                   "--no-browser",
                                   "--soundfont",
                                   "f.sf2",
                                   "--input",
                                   "in.txt",
                                   "--shot-source",
                                   "backbuffer",
                                   "--save-dir",
                                   "saves",
                                   "--scale",
                                   "2",
                                   "--measure-ticks",
                                   "7",
                                   "--measure-after",
                                   "3",
                                   "game"});
    ASSERT_EQ(p.outcome, Outcome::Run) << p.error;
    const auto& o = p.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.new_game);
    EXPECT_EQ(o.game_dir, "game");
    EXPECT_EQ(o.save_dir, "saves");
    EXPECT_EQ(o.soundfont, "f.sf2");
    EXPECT_EQ(o.windowed.scale, 2);
    EXPECT_EQ(o.windowed.measure_ticks, 7u);
    EXPECT_EQ(o.windowed.measure_after, 3u);
    const auto& h = o.headless_run;
    EXPECT_EQ(h.ticks, 5u);
    EXPECT_TRUE(h.no_browser);
    EXPECT_EQ(h.shot_at, (std::set<uint64_t>{1, 3}));
    EXPECT_EQ(h.state_at, (std::set<uint64_t>{2}));
    EXPECT_EQ(h.out_dir, "o");
    EXPECT_EQ(h.state_file, "s.json");
    EXPECT_EQ(h.audio_out, "a.wav");
    EXPECT_EQ(h.input_file, "in.txt");
    EXPECT_EQ(h.shot_source, lv::shell::ShotSource::BackBuffer);
}

// With no arguments: the game folder is empty, save_dir tests false, output goes to ".", shots
// come from the window, and scale is 0.
TEST(ProgramOptions, DefaultsAndTheWindowsNewGame) {
    const ParsedOptions none = parse({});
    ASSERT_EQ(none.outcome, Outcome::Run);
    EXPECT_FALSE(none.options.headless);
    EXPECT_FALSE(none.options.new_game);
    EXPECT_FALSE(none.options.save_dir);
    EXPECT_EQ(none.options.game_dir, "");
    EXPECT_EQ(none.options.headless_run.out_dir, ".");
    EXPECT_EQ(none.options.headless_run.shot_source, lv::shell::ShotSource::Window);
    EXPECT_EQ(none.options.windowed.scale, 0);

    // --new-game is read without --headless too.
    const ParsedOptions windowed = parse({"--new-game", "g"});
    EXPECT_TRUE(windowed.options.new_game) << "the window's run takes --new-game too";
    EXPECT_FALSE(windowed.options.headless);
}

// Options are read left to right, and the first that ends the program decides the outcome: --help
// before --bogus gives help, --bogus before --help gives an error, and --version before an invalid
// --scale still gives version.
TEST(ProgramOptions, TheFirstOptionThatEndsTheProgramDecides) {
    const std::string try_help = "Try 'LantrnVo --help' for more information.\n";
    struct Case {
        std::vector<const char*> args;
        Outcome outcome;
        std::string error;
    } cases[] = {
        {{"--help", "--bogus"}, Outcome::Help, ""},
        {{"-h"}, Outcome::Help, ""},
        {{"--version", "--scale", "0"}, Outcome::Version, ""},
        {{"--bogus", "--help"}, Outcome::Error, "LantrnVo: unknown option --bogus\n" + try_help},
        {{"--scale", "17"}, Outcome::Error, "LantrnVo: invalid value for --scale\n" + try_help},
        {{"--scale", "0"}, Outcome::Error, "LantrnVo: invalid value for --scale\n" + try_help},
        {{"--ticks", "-1"}, Outcome::Error, "LantrnVo: invalid value for --ticks\n" + try_help},
        {{"--measure-ticks", "0"},
         Outcome::Error,
         "LantrnVo: invalid value for --measure-ticks\n" + try_help},
        {{"--measure-after", "x"},
         Outcome::Error,
         "LantrnVo: invalid value for --measure-after\n" + try_help},
        {{"--shot-at", "1,x"},
         Outcome::Error,
         "LantrnVo: invalid value for --shot-at\n" + try_help},
        {{"--state-at", "2 "},
         Outcome::Error,
         "LantrnVo: invalid value for --state-at\n" + try_help},
        {{"--shot-source", "screen"},
         Outcome::Error,
         "LantrnVo: invalid value for --shot-source\n" + try_help},
        {{"--scale"}, Outcome::Error, "LantrnVo: --scale needs a value\n"},
        {{"g", "--save-dir"}, Outcome::Error, "LantrnVo: --save-dir needs a value\n"},
        {{"--soundfont"}, Outcome::Error, "LantrnVo: --soundfont needs a value\n"},
    };
    for (const auto& c : cases) {
        const ParsedOptions p = parse(c.args);
        // The first argument labels each case in failure output.
        EXPECT_EQ(p.outcome, c.outcome) << c.args[0];
        EXPECT_EQ(p.error, c.error) << c.args[0];
    }
}

TEST(ProgramOptions, HelpNamesEveryOption) {
    const std::string help = lv::shell::help_text();
    // Each option is searched for with a space after it, so "--state" cannot be satisfied by
    // "--state-at" alone.
    EXPECT_EQ(help.rfind("Usage: LantrnVo [OPTION]... [GAME_DIR]\n", 0), 0u);
    for (const char* option :
         {"--scale", "--new-game", "--soundfont", "--save-dir", "--measure-ticks",
          "--measure-after", "--headless", "--ticks", "--input", "--shot-at", "--shot-source",
          "--state-at", "--out", "--state", "--audio-out", "--no-browser", "--help", "--version"})
        EXPECT_NE(help.find(std::string(option) + " "), std::string::npos) << option;
    // The version line takes the version string as given.
    EXPECT_EQ(lv::shell::version_text("1.2"), "LantrnVo (Lanterne runtime) 1.2\n");
}

}  // namespace
