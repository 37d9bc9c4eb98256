// PO files: what the kit writes reads back and passes msgfmt --check; what translators'
// tools write back reads; broken files are refused at the right line.
#include "authoring/po_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace {

using lv::authoring::PoEntry;
using lv::authoring::PoFile;
using lv::authoring::read_po;
using lv::authoring::write_po;

// Covers an empty Language header field and an untranslated entry whose id holds a line feed,
// quotes, a backslash and a tab. It also has a comment with a line feed, a fuzzy entry, and an
// entry whose id and text both end in a line feed, which msgfmt --check requires to agree.
PoFile sample_file() {
    PoFile po;
    po.header = {{"Project-Id-Version", "港のランテルヌ"},
                 {"Language", ""},
                 {"MIME-Version", "1.0"},
                 {"Content-Type", "text/plain; charset=UTF-8"},
                 {"Content-Transfer-Encoding", "8bit"}};
    PoEntry a;
    a.comments = {"Speaker: ミナ", "Before: 汽笛が\nひとつ"};
    a.references = {"content.toml:12"};
    a.context = "label 10 +0x3a";
    a.id = "ふたつの行\nここから \"引用\" と \\ と\tタブ";
    PoEntry b;
    b.context = "speaker";
    b.id = "ミナ";
    b.text = "Mina";
    b.fuzzy = true;
    PoEntry c;
    c.context = "label 10 +0x50";
    c.id = "終わりに改行\n";
    c.text = "A line feed at the end\n";
    po.entries = {a, b, c};
    return po;
}

TEST(PoFile, WhatIsWrittenReadsBack) {
    const PoFile po = sample_file();
    const auto read = read_po(write_po(po));
    ASSERT_TRUE(read) << read.error;
    ASSERT_EQ(read.po->entries.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read.po->entries[i].context, po.entries[i].context);
        EXPECT_EQ(read.po->entries[i].id, po.entries[i].id);
        EXPECT_EQ(read.po->entries[i].text, po.entries[i].text);
        EXPECT_EQ(read.po->entries[i].fuzzy, po.entries[i].fuzzy);
    }
    // A line feed in a comment is written as backslash-n so the comment stays on one line, and it
    // reads back as those two characters.
    EXPECT_EQ(read.po->entries[0].comments[1], "Before: 汽笛が\\nひとつ");
    // The lookup ignores case: "language" finds the Language field.
    EXPECT_EQ(read.po->header_field("language"), "");
    EXPECT_EQ(read.po->header_field("Project-Id-Version"), "港のランテルヌ");
}

TEST(PoFile, MsgfmtAcceptsWhatIsWritten) {
    if (std::system("msgfmt --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "msgfmt is not installed (Debian package gettext)";
    lv::test::TempDir dir;
    PoFile po = sample_file();
    po.entries[1].fuzzy = false;
    dir.write("a.po", write_po(po));
    const std::string command = "msgfmt --check -o /dev/null " + dir.file("a.po");
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(PoFile, ReadsWhatTranslatorsToolsWriteBack) {
    // Covers a multi-line header, several flags with fuzzy among them, an ignored previous msgid,
    // a context and an id continued over lines, hex and octal escapes that give "AB", and obsolete
    // #~ entries that must not be read.
    const std::string text =
        "# translator's note\n"
        "msgid \"\"\n"
        "msgstr \"\"\n"
        "\"Language: en\\n\"\n"
        "\"Content-Type: text/plain; charset=utf-8\\n\"\n"
        "\n"
        "#. Speaker: ミナ\n"
        "#, fuzzy, c-format\n"
        "#| msgid \"old\"\n"
        "msgctxt \"label \"\n"
        "\"1 +0x2\"\n"
        "msgid \"\"\n"
        "\"あ\\n\"\n"
        "\"い\"\n"
        "msgstr \"A\\nI\"\n"
        "\n"
        "msgctxt \"speaker\"\n"
        "msgid \"\\x41\\102\"\n"
        "msgstr \"AB\"\n"
        "\n"
        "#~ msgctxt \"label 9 +0x0\"\n"
        "#~ msgid \"gone\"\n"
        "#~ msgstr \"Gone\"\n";
    const auto read = read_po(text);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.po->header_field("Language"), "en");
    ASSERT_EQ(read.po->entries.size(), 2u);
    EXPECT_EQ(read.po->entries[0].context, "label 1 +0x2");
    EXPECT_EQ(read.po->entries[0].id, "あ\nい");
    EXPECT_TRUE(read.po->entries[0].fuzzy);
    EXPECT_EQ(read.po->entries[0].line, 10);
    EXPECT_EQ(read.po->entries[1].id, "AB");
    EXPECT_FALSE(read.po->entries[1].fuzzy);
}

struct BadPo {
    const char* name;
    const char* text;
    int line;
    const char* says;
};

class PoFileRefuses : public testing::TestWithParam<BadPo> {};

// The error must name the expected line and contain the given phrase.
TEST_P(PoFileRefuses, NamingTheLine) {
    const auto read = read_po(GetParam().text);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error_line, GetParam().line);
    EXPECT_NE(read.error.find(GetParam().says), std::string::npos) << read.error;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PoFileRefuses,
    testing::Values(
        BadPo{"NoClosingQuote", "msgctxt \"a\"\nmsgid \"b\nmsgstr \"\"\n", 2, "closing quote"},
        BadPo{"UnknownKeyword", "msgctxt \"a\"\nmsgid \"b\"\nmsgtxt \"\"\n", 3, "unknown keyword"},
        BadPo{"MsgidWithoutMsgstr", "msgctxt \"a\"\nmsgid \"b\"\n\nmsgid \"c\"\nmsgstr \"\"\n", 1,
              "without msgstr"},
        BadPo{"MsgstrWithoutMsgid", "msgstr \"x\"\n", 1, "msgstr without msgid"},
        BadPo{"Plural", "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"\"\n", 2, "plural"},
        BadPo{
            "Duplicate",
            "msgctxt \"a\"\nmsgid \"b\"\nmsgstr \"\"\n\nmsgctxt \"a\"\nmsgid \"b\"\nmsgstr \"x\"\n",
            5, "the first is at line 1"},
        BadPo{"BadEscape", "msgid \"a\\q\"\nmsgstr \"\"\n", 1, "unknown escape"},
        BadPo{"NotUtf8", "msgid \"a\"\nmsgstr \"\x82\xa0\"\n", 1, "not UTF-8"},
        BadPo{"OtherCharset",
              "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=EUC-JP\\n\"\n", 1, "EUC-JP"},
        BadPo{"ContinuationFirst", "\"a\"\n", 1, "continued string"},
        BadPo{"TextAfterString", "msgid \"a\" x\nmsgstr \"\"\n", 1, "after the closing quote"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
