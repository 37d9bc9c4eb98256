// The input verbs of the headless run: the parser works from one table, and
// docs/headless.md's table of input lines tells that table, no more and no less.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "shell/input_script.h"

namespace {

using lv::shell::input_verbs;
using lv::shell::InputVerb;

// Joins a verb's name and operands with one space, the same form the documentation writes after "T
// ": name "a" with operands "X Y" gives "a X Y", and a verb with no operands gives just "a" with
// no trailing space.
std::string verb_line(const InputVerb& v) {
    std::string line(v.name);
    if (!v.operands.empty()) line += " " + std::string(v.operands);
    return line;
}

// Opens the documentation relative to the test data folder; if it cannot be opened, nothing is
// read and the empty string makes the table search below find nothing.
std::string read_doc() {
    std::ifstream f(LV_TEST_DATA "/../../docs/headless.md", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The texts between backquotes in `text`.
std::vector<std::string> quoted(const std::string& text) {
    // Pairs backquotes in order and keeps what lies between each pair, so "`a` or `b`" gives "a"
    // and "b"; the text between pairs is skipped because each search resumes after a closing
    // quote.
    std::vector<std::string> spans;
    for (size_t open = text.find('`'); open != std::string::npos;) {
        const size_t close = text.find('`', open + 1);
        // A last backquote with no partner is dropped rather than taken as an open span to the
        // end.
        if (close == std::string::npos) break;
        spans.push_back(text.substr(open + 1, close - open - 1));
        open = text.find('`', close + 1);
    }
    return spans;
}

// The rows of the table under "## Input file": each row's first cell and its meaning,
// with the table's "\|" read as "|".
std::vector<std::pair<std::string, std::string>> input_rows(const std::string& doc) {
    std::vector<std::pair<std::string, std::string>> rows;
    // The leading newline makes the heading match only at the start of a line, so a heading on the
    // file's very first line is not found.
    const size_t section = doc.find("\n## Input file\n");
    if (section == std::string::npos) return rows;
    // The section ends at the next "## " heading; with none, npos minus the start still makes
    // substr take the rest of the document.
    const size_t end = doc.find("\n## ", section + 1);
    std::istringstream in(doc.substr(section, end - section));
    for (std::string line; std::getline(in, line);) {
        // Keeps only rows whose first cell opens with "`T ", which skips the header, the separator
        // row and any prose.
        if (line.rfind("| `T ", 0) != 0) continue;
        std::string cells;
        for (size_t i = 0; i < line.size(); ++i) {
            // For "a\|b" the backslash is dropped here, and on the next step the bar sees a
            // backslash before it and stays a literal bar, giving "a|b".
            if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') continue;
            // An unescaped bar between cells becomes a tab.
            cells += line[i] == '|' && (i == 0 || line[i - 1] != '\\') ? '\t' : line[i];
        }
        // The row's leading bar became a tab, so the first field is empty and is skipped; any
        // cells after the meaning are ignored.
        std::istringstream parts(cells);
        std::string skip, first, meaning;
        std::getline(parts, skip, '\t');
        std::getline(parts, first, '\t');
        std::getline(parts, meaning, '\t');
        rows.emplace_back(first, meaning);
    }
    return rows;
}

// Checks both directions, so the documented lines and the verb table must be the same set; one row
// may document several lines, since every backquoted "T " span in its first cell counts.
TEST(InputVerbs, TheDocumentationsTableTellsEveryVerbAndNoOther) {
    const auto rows = input_rows(read_doc());
    ASSERT_FALSE(rows.empty()) << "no table of input lines in docs/headless.md";
    std::set<std::string> documented;
    for (const auto& [first, meaning] : rows)
        for (const std::string& line : quoted(first))
            if (line.rfind("T ", 0) == 0) documented.insert(line.substr(2));
    std::set<std::string> table;
    for (const InputVerb& v : input_verbs()) table.insert(verb_line(v));
    for (const std::string& line : table)
        EXPECT_TRUE(documented.contains(line)) << "not in docs/headless.md: T " << line;
    for (const std::string& line : documented)
        EXPECT_TRUE(table.contains(line))
            << "docs/headless.md tells a line no verb reads: T " << line;
}

// The menu row is the one whose first cell holds "`T menu "; if several match, the last one wins.
TEST(InputVerbs, TheDocumentationNamesEveryMenuCommand) {
    std::string menu_row;
    for (const auto& [first, meaning] : input_rows(read_doc()))
        if (first.find("`T menu ") != std::string::npos) menu_row = meaning;
    ASSERT_FALSE(menu_row.empty());
    // `name`, and where the row gives it, its number: `auto` (40201).
    std::map<std::string, std::string> documented;
    // Every backquoted span in the meaning is taken as a menu name, so "`auto` (40201)" gives auto
    // mapped to "40201", and a name with no " (" right after it maps to an empty number.
    for (size_t open = menu_row.find('`'); open != std::string::npos;) {
        const size_t close = menu_row.find('`', open + 1);
        if (close == std::string::npos) break;
        const std::string n = menu_row.substr(open + 1, close - open - 1);
        std::string number;
        // The digits are read up to the first non-digit, so the number must follow the closing
        // quote exactly as space, parenthesis, digits.
        if (menu_row.compare(close + 1, 2, " (") == 0)
            for (size_t i = close + 3;
                 i < menu_row.size() && std::isdigit(static_cast<unsigned char>(menu_row[i])); ++i)
                number += menu_row[i];
        documented[n] = number;
        open = menu_row.find('`', close + 1);
    }
    std::set<std::string> names;
    // Each menu name must be documented, must match its documented number when one is given, and
    // must map back to its own command through menu_command.
    for (const auto& m : lv::shell::menu_names()) {
        names.insert(std::string(m.name));
        const auto d = documented.find(std::string(m.name));
        ASSERT_NE(d, documented.end()) << "menu name not in docs/headless.md: " << m.name;
        if (!d->second.empty()) {
            EXPECT_EQ(d->second, std::to_string(m.command)) << m.name;
        }
        EXPECT_EQ(lv::shell::menu_command(std::string(m.name)), m.command);
    }
    for (const auto& [n, number] : documented)
        EXPECT_TRUE(names.contains(n))
            << "docs/headless.md names a menu command no line takes: " << n;
}

// A value for each operand as the table writes it: the first of alternatives, a number
// for a number, a name that is also a key.
std::string sample(const std::string& operand) {
    // An operand written as alternatives takes the first, so "p|q" gives "p".
    if (auto bar = operand.find('|'); bar != std::string::npos) return operand.substr(0, bar);
    static const std::map<std::string, std::string> values = {
        {"X", "10"}, {"Y", "20"},   {"N", "1"},      {"I", "0"},
        {"ID", "1"}, {"NAME", "A"}, {"TEXT", "a b"}, {"VALUE", "5"}};
    const auto it = values.find(operand);
    // An operand name not in the map becomes "?" followed by that name, for example "Z" gives
    // "?Z", so it stays visible in the failure message.
    return it == values.end() ? "?" + operand : it->second;
}

// Each verb must have a unique name, a read function and help text, and must produce some input
// when given sample operands.
TEST(InputVerbs, EveryVerbReadsALineWithItsOperands) {
    std::set<std::string> names;
    for (const InputVerb& v : input_verbs()) {
        const std::string name(v.name);
        EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
        EXPECT_NE(v.read, nullptr) << name;
        EXPECT_FALSE(v.help.empty()) << name;
        // The leading 1 is the key under which the parsed input is filed, and the check below
        // looks it up there; the connect line is filed under 0.
        std::string line = "1 " + name;
        std::istringstream operands{std::string(v.operands)};
        // Operands split on whitespace, so operands "X Y" build "1 name 10 20".
        for (std::string o; operands >> o;) line += " " + sample(o);
        lv::shell::ScriptedInput in;
        std::string error;
        // A pad line acts on a pad that is connected.
        ASSERT_TRUE(lv::shell::parse_input_script("0 pad connect P\n" + line + "\n", in, error))
            << line << ": " << error;
        // Input counts if it appears under key 1 in any of the four maps the parser fills; the
        // events entry must also be non-empty.
        const bool read = (in.events.contains(1) && !in.events[1].empty()) ||
                          in.answers.contains(1) || in.dialog.contains(1) || in.debug.contains(1);
        EXPECT_TRUE(read) << line << " gave no input";
    }
}

}  // namespace
