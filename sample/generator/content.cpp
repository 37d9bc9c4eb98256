/*
 * Reads the content table (TOML, through toml++) into a Content value and checks the fixed counts
 * the build relies on. It also scans the scenario source line by line into ScriptRefs. read_script
 * takes the Content that read_content produced, because its speaker names, unvoiced prefixes and
 * extra voice entry decide which text lines are voiced and which entry each one plays. parse_line
 * turns each line into an upper-cased mnemonic and operand strings. read_script dispatches on the
 * mnemonic and carries the current VOICE name and its count of voiced lines until the next LABEL
 * or VOICE. Every fault is thrown as std::runtime_error naming the file.
 */
#include "content.h"

#include <toml++/toml.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sample {
namespace {

std::vector<std::string> strings(const toml::node_view<const toml::node>& node,
                                 const std::string& what) {
    std::vector<std::string> out;
    const toml::array* a = node.as_array();
    if (!a) return out;
    for (const toml::node& n : *a) {
        const auto s = n.value<std::string>();
        if (!s) throw std::runtime_error(what + ": not a list of texts");
        out.push_back(*s);
    }
    return out;
}

// The name is required; a missing table also ends up here, because lookups on an empty view find
// no name. The part falls back to empty text when it is absent or not a string.
PictureRef picture(const toml::node_view<const toml::node>& node, const std::string& what) {
    const auto name = node["name"].value<std::string>();
    if (!name) throw std::runtime_error(what + ": no name");
    return {*name, node["part"].value_or(std::string())};
}

}  // namespace

Content read_content(const std::string& path) {
    toml::table root;
    // A parse error is rethrown as runtime_error in the form "path:line: description", so callers
    // catch a single exception type.
    try {
        root = toml::parse_file(path);
    } catch (const toml::parse_error& e) {
        std::ostringstream s;
        s << path << ":" << e.source().begin.line << ": " << e.description();
        throw std::runtime_error(s.str());
    }
    // Indexing a node_view with ["a"]["b"] yields an empty view for a missing key instead of
    // throwing, which is what lets every optional lookup below fall through to a default.
    const toml::node_view<const toml::node> r{root};
    Content c;
    c.speaker_names = strings(r["speakers"]["names"], "speakers.names");
    c.unvoiced = strings(r["speakers"]["unvoiced"], "speakers.unvoiced");
    c.captions = strings(r["map"]["captions"], "map.captions");
    c.groups = strings(r["gallery"]["groups"], "gallery.groups");
    // Each face row pushes to face_names and faces together, so index i matches in both. Absent
    // fields become empty text instead of failing.
    if (const toml::array* faces = r["map"]["face"].as_array())
        for (const toml::node& f : *faces) {
            const toml::node_view<const toml::node> v{f};
            c.face_names.push_back(v["name"].value_or(std::string()));
            c.faces.push_back(
                {v["picture"].value_or(std::string()), v["part"].value_or(std::string())});
        }
    // The counts are checked only after all four lists are read. A missing map.face array gives 0
    // rows and fails here. add_map indexes captions by destination 1..8, and add_gallery indexes
    // groups 0..10, so these exact sizes are what those lookups rely on.
    if (c.faces.size() != 14) throw std::runtime_error(path + ": map.face needs exactly 14 rows");
    if (c.captions.size() != 8) throw std::runtime_error(path + ": map.captions needs 8 texts");
    if (c.groups.size() != 11) throw std::runtime_error(path + ": gallery.groups needs 11 texts");
    // Each gallery row needs all four pictures to have a name. The groups key is optional, and
    // each listed group must be an integer from 0 to 10, one for each of the 11 group texts.
    if (const toml::array* rows = r["gallery"]["picture"].as_array())
        for (const toml::node& n : *rows) {
            const toml::node_view<const toml::node> v{n};
            GalleryRow row{picture(v["seen"], "gallery.picture.seen"),
                           picture(v["thumbnail"], "gallery.picture.thumbnail"),
                           picture(v["locked"], "gallery.picture.locked"),
                           picture(v["full"], "gallery.picture.full"),
                           {}};
            if (const toml::array* g = v["groups"].as_array())
                for (const toml::node& x : *g) {
                    // An element that yields no integer gives an empty optional and is reported
                    // the same way as one out of range.
                    const auto k = x.value<int64_t>();
                    if (!k || *k < 0 || *k > 10)
                        throw std::runtime_error(path + ": a gallery group is not 0..10");
                    row.groups.push_back(static_cast<int>(*k));
                }
            c.gallery.push_back(row);
        }
    c.jingle_se = r["jingle"]["se"].value_or(std::string());
    // Only the first entry of voice.extra is read; any later ones are ignored. A missing or empty
    // array leaves both fields empty, and read_script then never marks a line as extra.
    if (const toml::array* extra = r["voice"]["extra"].as_array(); extra && !extra->empty()) {
        const toml::node_view<const toml::node> v{(*extra)[0]};
        c.extra_voice_archive = v["archive"].value_or(std::string());
        c.extra_voice_entry = v["entry"].value_or(std::string());
    }
    c.voice_sample = r["dialog"]["voice_sample"].value_or(std::string());
    c.se_sample = r["dialog"]["se_sample"].value_or(std::string());
    return c;
}

namespace {

// One parsed line: the first token becomes the mnemonic, and every later token is pushed to
// operands in order.
struct Statement {
    std::string mnemonic;
    std::vector<std::string> operands;  // strings unescaped to UTF-8; numbers as written
};

// One line of the scenario language: mnemonic and operands, comments dropped.
bool parse_line(const std::string& line, Statement& st) {
    // Resetting st lets the caller reuse one Statement across lines without leftovers.
    st = {};
    size_t i = 0;
    auto skip_space = [&] {
        while (i < line.size() &&
               (line[i] == ' ' || line[i] == '\t' || line[i] == ',' || line[i] == '\r'))
            ++i;
    };
    skip_space();
    // Tokens are separated by spaces, tabs and commas. A ';' outside quotes ends the line as a
    // comment. Inside quotes, \n and \t become control characters and \xHH becomes one byte; any
    // other escaped character stands for itself. Example: `text "a\x41;b", 2` gives mnemonic TEXT
    // and operands "aA;b" and "2".
    while (i < line.size() && line[i] != ';') {
        std::string token;
        if (line[i] == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                // A backslash that is the last character of the line is kept as a literal
                // character.
                if (line[i] != '\\' || i + 1 >= line.size()) {
                    token += line[i];
                    continue;
                }
                const char e = line[++i];
                if (e == 'n')
                    token += '\n';
                else if (e == 't')
                    token += '\t';
                else if (e == 'x' && i + 2 < line.size()) {
                    const int v = std::stoi(line.substr(i + 1, 2), nullptr, 16);
                    if (v != 0) token += static_cast<char>(v);  // "\x00" is the empty text
                    i += 2;
                } else
                    token += e;
            }
            // Steps past the closing quote, or past the end if the quote was never closed.
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != ',' &&
                   line[i] != ';')
                token += line[i++];
        }
        if (st.mnemonic.empty())
            st.mnemonic = token;
        else
            st.operands.push_back(token);
        skip_space();
    }
    // Only the mnemonic is upper-cased, so "voice" matches VOICE; operands keep their case.
    for (char& ch : st.mnemonic)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // A blank line or a line holding only a comment gives false, and read_script skips it.
    return !st.mnemonic.empty();
}

// compare clamps the length to s, so a prefix longer than s never matches.
bool starts_with(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

ScriptRefs read_script(const std::string& path, const Content& content) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    ScriptRefs refs;
    std::string line;
    int number = 0;
    std::string voice_name;  // from the last VOICE, while it still names something
    int voice_count = 0;     // voiced lines since it
    int voice_line = 0;
    // Set by SYSTEM_CALL 10. It makes the next TEXT voiced even for narration or an unvoiced
    // speaker. That TEXT clears it whether or not it turns out voiced.
    bool forced = false;
    auto fail = [&](const std::string& why) {
        throw std::runtime_error(path + ":" + std::to_string(number) + ": " + why);
    };
    // Runs at each LABEL, each new VOICE and the end of the file. It reports the line of the VOICE
    // left unused, not the current line.
    auto close_voice = [&] {
        if (!voice_name.empty() && voice_count == 0)
            throw std::runtime_error(path + ":" + std::to_string(voice_line) + ": VOICE \"" +
                                     voice_name + "\" is followed by no voiced line in its label");
        voice_name.clear();
        voice_count = 0;
    };
    while (std::getline(in, line)) {
        ++number;
        Statement st;
        if (!parse_line(line, st)) continue;
        const auto& op = st.operands;
        if (st.mnemonic == "LABEL") {
            close_voice();
        } else if (st.mnemonic == "VOICE" && op.size() == 2) {
            close_voice();
            voice_name = op[1];
            voice_line = number;
        } else if (st.mnemonic == "SE" && op.size() == 2) {
            refs.effects.push_back({op[1], number});
        } else if (st.mnemonic == "BGM" && op.size() == 2) {
            // atoi gives 0 for an operand that is not a number.
            refs.music.push_back({std::atoi(op[1].c_str()), number});
        } else if (st.mnemonic == "LOAD_PICTURE" && op.size() >= 2) {
            // Two operands give (name, no part); three give (name, part). Four or more join op[1]
            // and op[2] with "・" as the name and take op[3] as the part. Example: `LOAD_PICTURE 0,
            // "ミナ", "普段着", "笑顔"` gives ("ミナ・普段着", "笑顔"), which is how build_scene_pictures names
            // character pictures.
            if (op.size() == 2)
                refs.scene_pictures.push_back({{op[1], ""}, number});
            else if (op.size() == 3)
                refs.scene_pictures.push_back({{op[1], op[2]}, number});
            else
                refs.scene_pictures.push_back({{op[1] + "・" + op[2], op[3]}, number});
        } else if (st.mnemonic == "SPECIAL_EFFECT" && op.size() >= 2 && op[0] == "1") {
            refs.panels.push_back({op[1], number});
            if (op.size() >= 4) refs.scene_pictures.push_back({{op[2], op[3]}, number});
        } else if (st.mnemonic == "SYSTEM_CALL" && !op.empty()) {
            // Form 0 with exactly two more operands records both of them as CALENDAR parts; form 2
            // records a music piece number.
            if (op[0] == "0" && op.size() == 3) {
                refs.date_parts.push_back({op[1], number});
                refs.date_parts.push_back({op[2], number});
            } else if (op[0] == "10") {
                forced = true;
            } else if (op[0] == "2" && op.size() >= 2) {
                refs.music.push_back({std::atoi(op[1].c_str()), number});
            }
        } else if (st.mnemonic == "TEXT" && op.size() == 1) {
            // The speaker rule of the text instruction.
            const std::string& s = op[0];
            std::string speaker, message = s;
            // The text is split only when it starts with a known speaker name and holds 「
            // somewhere after its first byte. The speaker is then everything before 「, not just
            // the matched name. The first matching name ends the search even if no 「 is found.
            // Example: "ミナ「おはよう」" gives speaker "ミナ" and text "おはよう".
            for (const std::string& name : content.speaker_names)
                if (starts_with(s, name)) {
                    const size_t p = s.find("「");
                    if (p != std::string::npos && p != 0) {
                        speaker = s.substr(0, p);
                        message = s.substr(p + std::string("「").size());
                        // 」 is three bytes in UTF-8, hence the 3.
                        if (message.size() >= 3 &&
                            message.compare(message.size() - 3, 3, "」") == 0)
                            message.resize(message.size() - 3);
                    }
                    break;
                }
            // A named speaker is voiced unless the name starts with an unvoiced prefix. Narration
            // is voiced only when forced.
            bool voiced = forced;
            if (!speaker.empty()) {
                voiced = true;
                for (const std::string& u : content.unvoiced)
                    if (starts_with(speaker, u)) voiced = forced;
            }
            forced = false;
            if (!voiced) continue;
            if (voice_name.empty() && voice_count == 0)
                fail("a voiced line with no VOICE before it in its label");
            // The extra voice entry may play only one line, so a second voiced line under the same
            // VOICE fails.
            if (voice_count > 0 && voice_name == content.extra_voice_entry)
                fail("only one line can play the extra voice; give the next line its own VOICE");
            VoicedLine v;
            // The first line after a VOICE plays NAME and later ones play NAME.2, NAME.3 and so
            // on. Example: VOICE n, "A" followed by three voiced lines gives A, A.2 and A.3.
            v.entry =
                voice_count == 0 ? voice_name : voice_name + "." + std::to_string(voice_count + 1);
            // Checking for emptiness first keeps an unset extra entry from matching anything.
            v.extra = !content.extra_voice_entry.empty() && voice_name == content.extra_voice_entry;
            v.speaker = speaker;
            v.text = message;
            v.line = number;
            refs.voiced.push_back(v);
            ++voice_count;
        }
    }
    close_voice();
    return refs;
}

}  // namespace sample
