/*
 * Gathers every translatable text of a game into one deduplicated list keyed by (context, id).
 * collect_game_texts reads and decompresses the scenario, reads the optional content file (whose
 * speaker names are needed to split scenario lines), then walks scenario messages, choices and map
 * destination names, and then the content file's sites. A Collector hands out text indices and
 * counts speaker and destination uses. finish turns those counts into comments, and the fixed
 * speaker and map notes are put at the front last. Any read failure leaves `out` empty.
 */
#include "authoring/game_texts.h"

#include <filesystem>

#include "persist/compression.h"
#include "persist/file_contents.h"
#include "persist/shift_jis.h"
#include "persist/spoken_line.h"
#include "script/decimal_value.h"
#include "script/instruction_set.h"

namespace lv::authoring {

namespace {

namespace op = script::op;

// A place in the scenario named for a person.
std::string shown(const std::string& sjis) {
    // Lossy conversion, used only in warnings and notes where an exact text is not needed.
    return persist::sjis_to_utf8_lossy(sjis);
}

class Collector {
  public:
    explicit Collector(GameTexts& g) : g_(g) {}

    // The text named (context, id), made on first use.
    size_t text(TextGroup group, std::string_view context, const std::string& id) {
        // The same id under the same context always yields the same index, so repeated lines share
        // one text.
        const auto key = std::make_pair(std::string(context), id);
        if (const auto it = g_.index.find(key); it != g_.index.end()) return it->second;
        g_.texts.push_back({group, std::string(context), id, {}, {}});
        g_.index.emplace(key, g_.texts.size() - 1);
        return g_.texts.size() - 1;
    }

    // A scenario string that is a text; nothing when it is none a person can translate.
    std::optional<std::string> readable(size_t string) {
        const ScenarioString& s = g_.scenario.strings[string];
        // Strings holding a NUL byte are dropped without a warning.
        if (s.bytes.find('\0') != std::string::npos) return std::nullopt;
        auto utf8 = persist::sjis_to_utf8(s.bytes);
        // Non-Shift-JIS strings are warned about and listed in unreadable_strings, so later steps
        // can leave them alone.
        if (!utf8) {
            g_.warnings.push_back(g_.scenario.place(s.instruction) +
                                  ": a text that is not Shift-JIS was left out: \"" +
                                  shown(s.bytes) + "\"");
            g_.unreadable_strings.push_back(string);
            return std::nullopt;
        }
        return utf8;
    }

    void note_speaker(size_t text, const std::string& where) {
        auto& uses = speaker_uses_[text];
        // The count grows on every use; the place is kept only for the first one.
        if (uses.first++ == 0) uses.second = where;
    }

    void note_destination(size_t text, const std::string& where) {
        auto& uses = destination_uses_[text];
        if (uses.first++ == 0) uses.second = where;
    }

    // Must run after all collecting so the counts are final; std::map order appends the notes by
    // text index.
    void finish() {
        for (auto& [text, uses] : speaker_uses_)
            g_.texts[text].comments.push_back(
                "Speaks " + std::to_string(uses.first) +
                (uses.first == 1 ? " line, at " : " lines, the first at ") + uses.second + ".");
        for (auto& [text, uses] : destination_uses_)
            g_.texts[text].comments.push_back(
                "Named by " + std::to_string(uses.first) +
                (uses.first == 1 ? " map destination, at " : " map destinations, the first at ") +
                uses.second + ".");
    }

  private:
    GameTexts& g_;
    std::map<size_t, std::pair<int, std::string>> speaker_uses_;
    std::map<size_t, std::pair<int, std::string>> destination_uses_;
};

// Prepended to every speaker-context text by collect_game_texts, ahead of the use counts.
const char* kSpeakerNote =
    "A speaker's name: one translation serves every line it speaks, the speaker lists "
    "and the balloon rows. A name that begins with \xE3\x83\xBB is shown as "
    "\xE3\x83\xBB\xE3\x83\xBB\xE3\x83\xBB (someone not yet known).";
const char* kMapNameNote =
    "A name on the map: the destination and the face shown for it are matched by this "
    "text, so both take this one translation.";

// Keeps the raw file in scenario_file as well as decoding the strings.
bool read_scenario(const std::string& game_dir, GameTexts& g, std::string& error) {
    const std::string path = game_dir + "/" + kScenarioPath;
    auto file = persist::read_file_contents(path);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    g.scenario_file = std::move(*file);
    std::vector<uint8_t> decoded;
    try {
        compression::uncompress(g.scenario_file, decoded);
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    // The container's format id: the first four bytes of the file as stored, read little-endian.
    g.scenario_format = g.scenario_file[0] | (g.scenario_file[1] << 8) |
                        (g.scenario_file[2] << 16) | (uint32_t{g.scenario_file[3]} << 24);
    if (!read_scenario_strings(decoded, g.scenario, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool read_content(const std::string& game_dir, GameTexts& g, std::string& error) {
    const std::string path = game_dir + "/" + kContentPath;
    std::error_code ec;
    // No content file is no error; an exists() failure is treated as absent too.
    if (!std::filesystem::exists(path, ec)) return true;
    const auto bytes = persist::read_file_contents(path);
    if (!bytes) {
        error = path + ": cannot be read";
        return false;
    }
    g.has_content = true;
    g.content_source.assign(bytes->begin(), bytes->end());
    if (!find_content_text_sites(g.content_source, g.content, error)) {
        error = path + ": " + error;
        return false;
    }
    // A content file with a [text] table holds translations, and collecting from it would start
    // from translated texts.
    if (g.content.has_text_table) {
        error = path +
                ": the file already has a [text] table, so its texts are a translation; "
                "translate from the original game";
        return false;
    }
    // Only speakers.names entries serve as the Shift-JIS names split_spoken_line matches, which is
    // why read_content runs before collect_scenario.
    for (const auto& site : g.content.sites) {
        if (!site.path.starts_with("speakers.names[")) continue;
        auto sjis = persist::utf8_to_sjis(site.value);
        if (!sjis) {
            error = path + ": line " + std::to_string(site.line) + ": " + site.path +
                    " has no Shift-JIS form";
            return false;
        }
        g.speaker_names.push_back(std::move(*sjis));
    }
    return true;
}

// The names of the map destinations among a system call's strings: sub 1 and 5 give
// (name, label) pairs, sub 6 two (name, label) pairs per destination.
bool is_destination_name(const std::vector<const ScenarioString*>& call, int index) {
    // Index 0 is the sub-function number. Example: sub 1 with names at 1, 3, ..., 15 and labels at
    // the even indices; sub 6 allows odd indices up to 31.
    if (call.empty() || index == 0) return false;
    const int32_t sub = script::decimal_value(call[0]->bytes);
    if (sub == 1 || sub == 5) return index % 2 == 1 && index <= 16;
    if (sub == 6) return index % 2 == 1 && index <= 32;
    return false;
}

void collect_scenario(GameTexts& g, Collector& c) {
    const auto& strings = g.scenario.strings;
    // The previous and next message of each line, for the translator's notes.
    std::vector<size_t> messages;
    for (size_t i = 0; i < strings.size(); ++i)
        if (strings[i].opcode == op::Text) messages.push_back(i);
    std::map<size_t, size_t> message_rank;
    for (size_t k = 0; k < messages.size(); ++k) message_rank[messages[k]] = k;

    for (size_t i = 0; i < strings.size(); ++i) {
        const ScenarioString& s = strings[i];
        const std::string where = g.scenario.place(s.instruction);
        if (s.opcode == op::Text) {
            const auto utf8 = c.readable(i);
            if (!utf8) continue;
            const persist::SpokenLine split = persist::split_spoken_line(
                s.bytes, g.speaker_names, persist::TextEncoding::shift_jis);
            ScenarioLine line{i, split.speaker, split.message, std::nullopt, std::nullopt};
            if (!split.speaker.empty()) {
                const auto name = persist::sjis_to_utf8(split.speaker);
                // Every speaker shares one context, so a name is a single text across all its
                // lines and the content file's speaker sites.
                line.speaker_text = c.text(TextGroup::Speakers, kSpeakerContext, *name);
                c.note_speaker(*line.speaker_text, where);
            }
            if (!split.message.empty()) {
                const auto message = persist::sjis_to_utf8(split.message);
                // The context is the line's place, so only an identical message at the same place
                // merges.
                const size_t t = c.text(TextGroup::Story, where, *message);
                line.message_text = t;
                auto& notes = g.texts[t].comments;
                if (!split.speaker.empty()) notes.push_back("Speaker: " + shown(split.speaker));
                // Neighbours are taken from the Text strings even when they were unreadable, shown
                // lossily.
                const size_t rank = message_rank[i];
                if (rank > 0)
                    notes.push_back("Before: " + shown(strings[messages[rank - 1]].bytes));
                if (rank + 1 < messages.size())
                    notes.push_back("After: " + shown(strings[messages[rank + 1]].bytes));
            }
            g.lines.push_back(std::move(line));
        } else if (s.opcode == op::AddChoice) {
            const auto utf8 = c.readable(i);
            if (!utf8) continue;
            const size_t t = c.text(TextGroup::Choices, where, *utf8);
            g.whole_strings.push_back({i, t});
            // The message the choice answers.
            for (size_t k = i; k-- > 0;)
                if (strings[k].opcode == op::Text) {
                    g.texts[t].comments.push_back("After: " + shown(strings[k].bytes));
                    break;
                }
        } else if (s.opcode == op::SystemCall) {
            std::vector<const ScenarioString*> call;
            // s.index is this string's position within its call and s.count the call's string
            // count, so this range is the whole call.
            for (size_t k = i - s.index; k < i - s.index + s.count; ++k)
                call.push_back(&strings[k]);
            if (!is_destination_name(call, s.index)) continue;
            const auto utf8 = c.readable(i);
            if (!utf8) continue;
            const size_t t = c.text(TextGroup::Map, kMapNameContext, *utf8);
            c.note_destination(t, where);
            g.whole_strings.push_back({i, t});
        }
    }
}

void collect_content(GameTexts& g, Collector& c) {
    // One slot per site; empty values and sites keep nullopt.
    g.site_texts.assign(g.content.sites.size(), std::nullopt);
    for (size_t i = 0; i < g.content.sites.size(); ++i) {
        const ContentTextSite& site = g.content.sites[i];
        if (site.value.empty()) continue;
        // References read "<content path>:<line>".
        const std::string ref = std::string(kContentPath) + ":" + std::to_string(site.line);
        std::optional<size_t> t;
        // Every speakers.* site (names, unvoiced, no_replay, balloon labels) shares the speaker
        // context with scenario speakers, and face names share the destination context, so each
        // matching pair takes one translation.
        if (site.path.starts_with("speakers.")) {
            t = c.text(TextGroup::Speakers, kSpeakerContext, site.value);
        } else if (site.path.starts_with("map.face[")) {
            t = c.text(TextGroup::Map, kMapNameContext, site.value);
        } else if (site.path.starts_with("map.")) {
            t = c.text(TextGroup::Map, site.path, site.value);
            g.texts[*t].comments.push_back("The caption of a map destination where nobody is.");
        } else {
            t = c.text(TextGroup::Content, site.path, site.value);
            if (site.path == "title")
                g.texts[*t].comments.push_back("The game's name.");
            else if (site.path.starts_with("gallery.groups["))
                g.texts[*t].comments.push_back("A group of the picture gallery.");
        }
        g.texts[*t].references.push_back(ref);
        g.site_texts[i] = t;
    }
}

}  // namespace

std::string po_file_name(TextGroup group) {
    switch (group) {
        case TextGroup::Story:
            return "story.po";
        case TextGroup::Speakers:
            return "speakers.po";
        case TextGroup::Choices:
            return "choices.po";
        case TextGroup::Map:
            return "map.po";
        case TextGroup::Content:
            return "content.po";
    }
    // Reached only for a value outside the listed groups.
    return "texts.po";
}

// Exact lookup through the same (context, id) index the Collector fills.
std::optional<size_t> GameTexts::find(std::string_view context, std::string_view id) const {
    const auto it = index.find({std::string(context), std::string(id)});
    if (it == index.end()) return std::nullopt;
    return it->second;
}

// Linear scan; returns the first text with that context.
std::optional<size_t> GameTexts::find_context(std::string_view context) const {
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i].context == context) return i;
    return std::nullopt;
}

bool collect_game_texts(const std::string& game_dir, GameTexts& out, std::string& error) {
    // `out` is cleared first and filled only at the end, so any failure leaves it empty.
    out = {};
    GameTexts g;
    if (!read_scenario(game_dir, g, error) || !read_content(game_dir, g, error)) return false;
    Collector c(g);
    collect_scenario(g, c);
    collect_content(g, c);
    c.finish();
    // Put at the front, so the fixed note comes before the use counts and references.
    for (auto& t : g.texts)
        if (t.context == kSpeakerContext)
            t.comments.insert(t.comments.begin(), kSpeakerNote);
        else if (t.context == kMapNameContext)
            t.comments.insert(t.comments.begin(), kMapNameNote);
    out = std::move(g);
    return true;
}

}  // namespace lv::authoring
