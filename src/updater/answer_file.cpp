/*
 * Turns the answer file's text into the list of message-box results, one per "answer" line, and
 * stops at the first line that is neither blank, a comment nor a well-formed answer.
 */
#include "updater/answer_file.h"

#include <sstream>

namespace lv::updater {

std::optional<std::vector<platform::MessageBoxResult>> parse_answers(const std::string& text,
                                                                     std::string& error) {
    std::vector<platform::MessageBoxResult> answers;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::string verb, value, extra;
        // Reading a third word catches trailing text: "answer yes now" fails, and so does a bare
        // "answer", whose value is empty.
        words >> verb >> value >> extra;
        if (verb.empty() || verb[0] == '#') continue;
        const auto bad = [&] {
            error = "line " + std::to_string(number) + ": expected answer yes, no or ok";
            return std::nullopt;
        };
        if (verb != "answer" || !extra.empty()) return bad();
        if (value == "yes")
            answers.push_back(platform::MessageBoxResult::Yes);
        else if (value == "no")
            answers.push_back(platform::MessageBoxResult::No);
        else if (value == "ok")
            answers.push_back(platform::MessageBoxResult::Ok);
        else
            return bad();
    }
    return answers;
}

}  // namespace lv::updater
