// The INI reader of builds without inih must read every text as inih does: each case is
// run through both, and through the expected entries.
#include <gtest/gtest.h>
#include <ini.h>

#include <string>
#include <vector>

namespace {

// One handler call, as section, key and value strings compared field by field.
struct Entry {
    std::string section, name, value;
    bool operator==(const Entry&) const = default;
};

struct Parsed {
    std::vector<Entry> entries;
    // The parser's return: 0 on success, otherwise the number of the first line in error, such as
    // 2 for a line without a delimiter.
    int result = 0;
    bool operator==(const Parsed&) const = default;
};

struct Collector {
    std::vector<Entry> entries;
    int refuse_at = -1;  // the handler answers 0 for this entry
};

int collect(void* user, const char* section, const char* name, const char* value) {
    auto& c = *static_cast<Collector*>(user);
    c.entries.push_back({section, name, value});
    // Every call is recorded, the refused one included. Answering 0 makes the parser report that
    // line yet keep going, as c=3 is still recorded after b is refused.
    return static_cast<int>(c.entries.size()) - 1 == c.refuse_at ? 0 : 1;
}

Parsed with_inih(const std::string& text, int refuse_at) {
    Collector c{{}, refuse_at};
    const int r = ini_parse_string(text.c_str(), collect, &c);
    return {c.entries, r};
}

}  // namespace

// The replacement, compiled into this suite under another name.
#define ini_parse_string own_ini_parse_string
#include "persist/without_inih/ini.h"
#undef ini_parse_string

namespace {

// Same collector and arguments as with_inih, so any difference in the result comes from the parser
// alone.
Parsed with_own(const std::string& text, int refuse_at) {
    Collector c{{}, refuse_at};
    const int r = own_ini_parse_string(text.c_str(), collect, &c);
    return {c.entries, r};
}

struct Case {
    const char* what;
    std::string text;
    Parsed expected;
    int refuse_at = -1;
};

// Longer than a section name can be kept: only its first 49 bytes are expected.
const std::string kLongSection(60, 'S');
// The value outruns one read of a line. The first 197 bytes become k's value, and the rest is read
// as a further line without a delimiter, hence result 2.
const std::string kLongValue(250, 'v');

// Blanks inside brackets stay in the section name, and a ';' starts an inline comment only after a
// blank.
std::vector<Case> cases() {
    return {
        {"plain", "[Game]\nkey=value\n", {{{"Game", "key", "value"}}, 0}},
        {"blanks trimmed", "  [ A ]  \n  k  =  v w  \n", {{{" A ", "k", "v w"}}, 0}},
        {"no section", "k=v", {{{"", "k", "v"}}, 0}},
        {"empty value", "[s]\nk=\n", {{{"s", "k", ""}}, 0}},
        {"colon splits", "[s]\nk: v\n", {{{"s", "k", "v"}}, 0}},
        {"first of = and :", "[s]\na=b:c\nd:e=f\n", {{{"s", "a", "b:c"}, {"s", "d", "e=f"}}, 0}},
        {"comment lines", "; c\n# c\n[s]\n;k=v\nk=v\n", {{{"s", "k", "v"}}, 0}},
        {"inline comment after a blank",
         "[s]\nk=v ; note\nj=v;not\n",
         {{{"s", "k", "v"}, {"s", "j", "v;not"}}, 0}},
        {"CRLF", "[s]\r\nk=v\r\n", {{{"s", "k", "v"}}, 0}},
        {"byte-order mark", "\xEF\xBB\xBF[s]\nk=v\n", {{{"s", "k", "v"}}, 0}},
        {"mark only at the start", "[s]\n\xEF\xBB\xBFk=v\n", {{{"s", "\xEF\xBB\xBFk", "v"}}, 0}},
        {"line without delimiter", "[s]\nnothing\nk=v\n", {{{"s", "k", "v"}}, 2}},
        {"unclosed section keeps the old one", "[a]\n[b\nk=v\n", {{{"a", "k", "v"}}, 2}},
        {"comment inside a section line", "[a]\n[b ;x]\nk=v\n", {{{"a", "k", "v"}}, 2}},
        {"section name cut to 49 bytes",
         "[" + kLongSection + "]\nk=v\n",
         {{{kLongSection.substr(0, 49), "k", "v"}}, 0}},
        {"long line read in pieces",
         "k=" + kLongValue + "\nj=w\n",
         {{{"", "k", kLongValue.substr(0, 197)}, {"", "j", "w"}}, 2}},
        {"handler refusal",
         "[s]\na=1\nb=2\nc=3\n",
         {{{"s", "a", "1"}, {"s", "b", "2"}, {"s", "c", "3"}}, 3},
         1},
        {"empty", "", {{}, 0}},
    };
}

TEST(IniParse, ReadsAsInihDoes) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        const Parsed inih = with_inih(c.text, c.refuse_at);
        EXPECT_EQ(inih, c.expected);
        // Each case is first checked against its expected entries and result, then the replacement
        // must match inih exactly.
        EXPECT_EQ(with_own(c.text, c.refuse_at), inih);
    }
}

}  // namespace
