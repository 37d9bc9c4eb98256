/*
 * Applies PO translations to a game. It collects the game's texts, reads the translations, and
 * builds a translated scenario file and content file in memory through Translator. Only when no
 * errors were found does it copy the game into a staged folder, overwrite those two files and
 * commit. Translator's steps record into one TranslatedGame: errors stop the later stages, while
 * warnings are only passed on. text_mark_for picks the output encoding and decides whether the
 * content file gets a [text] table.
 */
#include "authoring/translation_apply.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "authoring/container_writer.h"
#include "authoring/staged_folder.h"
#include "persist/comfort_file.h"
#include "persist/compression.h"
#include "persist/file_contents.h"
#include "persist/save_file.h"
#include "persist/shift_jis.h"
#include "persist/spoken_line.h"
#include "persist/system_data.h"

namespace lv::authoring {

namespace {

namespace fs = std::filesystem;

// The longest scenario string, in bytes, that a translated line may become; longer lines are
// refused with an error.
constexpr size_t kMaxStringBytes = 0xFFFF;

// Languages whose writing puts no spaces between words keep the character layout.
bool writes_without_spaces(std::string_view primary) {
    static const std::set<std::string_view> languages = {"ja", "zh", "th", "lo", "km",
                                                         "my", "bo", "dz", "yue"};
    // Compares only the primary subtag, e.g. "zh" from "zh-TW".
    return languages.count(primary) != 0;
}

// "pt_BR.UTF-8@latin" -> "pt-BR".
std::string bcp47(std::string language) {
    // When neither '.' nor '@' occurs, find_first_of gives npos and the whole string is kept.
    language = language.substr(0, language.find_first_of(".@"));
    std::replace(language.begin(), language.end(), '_', '-');
    return language;
}

// Shortens a text for messages: each newline becomes the two characters \n, and anything over 60
// bytes is cut to 57 plus "...". The cut steps back over UTF-8 continuation bytes (10xxxxxx), so a
// cut inside a three-byte character moves back to its first byte.
std::string brief(const std::string& utf8) {
    std::string out;
    for (const char c : utf8) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    if (out.size() > 60) {
        size_t cut = 57;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out = out.substr(0, cut) + "...";
    }
    return out;
}

// Holds references to the collected texts, the translations and the output, so it must not outlive
// them. Every fault goes into out_ instead of a return value.
class Translator {
  public:
    Translator(const GameTexts& g, const PoTranslations& t, TextEncoding encoding,
               TranslatedGame& out)
        : g_(g), t_(t), encoding_(encoding), utf8_(encoding == TextEncoding::utf8), out_(out) {}

    // A translation in the game's encoding; nothing (and an error) when it cannot be
    // stored.
    std::optional<std::string> encode(const Translation& tr, size_t text) {
        // A UTF-8 game stores the translation's bytes unchanged.
        if (utf8_) return tr.text;
        auto sjis = persist::utf8_to_sjis(tr.text);
        if (!sjis)
            error(tr, text,
                  "Shift-JIS cannot store this translation (\"" + brief(tr.text) +
                      "\"); apply with --encoding utf-8");
        return sjis;
    }

    // An original Shift-JIS text in the game's encoding.
    std::optional<std::string> convert(const std::string& sjis) {
        // A Shift-JIS game keeps the original bytes; a UTF-8 game gets them converted, and gets
        // nothing when they are not valid Shift-JIS.
        if (!utf8_) return sjis;
        return persist::sjis_to_utf8(sjis);
    }

    // A fault of one translation is told once, however many lines use it.
    void error(const Translation& tr, size_t text, const std::string& what) {
        std::string message = tr.where() + ": msgctxt \"" + g_.texts[text].context + "\": " + what;
        // Deduplicates by the full message text, so the same fault reached from several lines is
        // told once.
        if (told_.insert(message).second) out_.errors.push_back(std::move(message));
    }
    // Without both a translation and a text index, the bare message is used. Warnings are not
    // deduplicated.
    void warn(const Translation* tr, std::optional<size_t> text, const std::string& what) {
        if (tr && text)
            out_.warnings.push_back(tr->where() + ": msgctxt \"" + g_.texts[*text].context +
                                    "\": " + what);
        else
            out_.warnings.push_back(what);
    }

    // The text a string gets: its translation, or the original in the game's encoding.
    std::optional<std::string> text_for(std::optional<size_t> text, const std::string& sjis) {
        if (const Translation* tr = t_.find(text)) return encode(*tr, *text);
        return convert(sjis);
    }

    void scenario();
    // Refuses translated names that change which lines have a voice.
    void voices();
    void content(const std::optional<TextMark>& mark);

  private:
    // A speaker list of the content file (speakers.names, ...): the original's in
    // Shift-JIS, or the translated game's in its encoding.
    std::vector<std::string> speaker_list(std::string_view list, bool translated);
    // The balloon rows the translated game needs beyond its own (label, character: UTF-8).
    std::vector<std::pair<std::string, std::string>> balloon_rows(
        const std::vector<std::pair<std::string, std::string>>& translated_aliases);

    const GameTexts& g_;
    const PoTranslations& t_;
    const TextEncoding encoding_;
    const bool utf8_;
    TranslatedGame& out_;
    // Every error message recorded so far, for the deduplication in error().
    std::set<std::string> told_;
    // Per message line: the speaker as the translated game writes it.
    std::vector<std::string> line_speakers_;
};

// Collects the content sites whose path is `list` directly followed by '[', i.e. the list's
// elements, in site order. When `translated` is set, a site's translation replaces its UTF-8
// value. The names stay UTF-8 only for a translated UTF-8 game; all others become Shift-JIS, and a
// name with no Shift-JIS form becomes "".
std::vector<std::string> Translator::speaker_list(std::string_view list, bool translated) {
    std::vector<std::string> names;
    for (size_t i = 0; i < g_.content.sites.size(); ++i) {
        const ContentTextSite& site = g_.content.sites[i];
        if (!site.path.starts_with(list) || site.path[list.size()] != '[') continue;
        const Translation* tr = translated ? t_.find(g_.site_texts[i]) : nullptr;
        const std::string& utf8 = tr ? tr->text : site.value;
        names.push_back(translated && utf8_ ? utf8 : persist::utf8_to_sjis(utf8).value_or(""));
    }
    return names;
}

void Translator::voices() {
    // Whether a speaker's line plays a voice and moves on to the next one: the voices are
    // taken in order, so one decision changed shifts every voice after it.
    auto unvoiced = [](std::string_view speaker, const std::vector<std::string>& list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const std::string& n) { return speaker.starts_with(n); });
    };
    auto no_replay = [](std::string_view speaker, const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), speaker) != list.end();
    };
    const auto unvoiced_before = speaker_list("speakers.unvoiced", false);
    const auto unvoiced_after = speaker_list("speakers.unvoiced", true);
    const auto no_replay_before = speaker_list("speakers.no_replay", false);
    const auto no_replay_after = speaker_list("speakers.no_replay", true);
    for (size_t i = 0; i < g_.lines.size(); ++i) {
        const ScenarioLine& line = g_.lines[i];
        if (line.speaker.empty()) continue;
        const std::string& speaker = line_speakers_[i];
        const Translation* tr = t_.find(line.speaker_text);
        // Lines whose speaker has no translation are not checked.
        if (!tr) continue;
        if (unvoiced(line.speaker, unvoiced_before) != unvoiced(speaker, unvoiced_after))
            error(*tr, *line.speaker_text,
                  "the translated name \"" + brief(tr->text) +
                      "\" changes whether the speaker's lines have a voice (speakers.unvoiced "
                      "entries are matched as the start of a name), which would shift every "
                      "voice after it");
        else if (no_replay(line.speaker, no_replay_before) != no_replay(speaker, no_replay_after))
            error(*tr, *line.speaker_text,
                  "the translated name \"" + brief(tr->text) +
                      "\" changes whether the speaker is in speakers.no_replay");
    }
}

// Builds each line's new bytes: the speaker, the opening quote, the message and the closing quote,
// or the message alone for narration. put records a replacement only when the bytes differ from
// the stored string. Untranslated lines are still passed through convert, so a UTF-8 game has its
// originals converted too. The changes are then rebuilt into the scenario data and recompressed.
void Translator::scenario() {
    const auto& strings = g_.scenario.strings;
    std::vector<StringReplacement> changes;
    auto put = [&](size_t string, const std::string& bytes) {
        if (bytes != strings[string].bytes) changes.push_back({strings[string].offset, bytes});
    };
    const std::vector<std::string> names = speaker_list("speakers.names", true);
    const std::string_view open = persist::kOpenQuote.in(encoding_);
    const std::string_view close = persist::kCloseQuote.in(encoding_);

    for (const ScenarioLine& line : g_.lines) {
        const Translation* ts = t_.find(line.speaker_text);
        const Translation* tm = t_.find(line.message_text);
        const std::string& original = strings[line.string].bytes;
        const auto speaker = text_for(line.speaker_text, line.speaker);
        // Gets one entry for every line, skipped ones included, so its index stays aligned with
        // g_.lines; a failed conversion stores "".
        line_speakers_.push_back(speaker.value_or(""));
        if (!ts && !tm) {
            if (const auto same = convert(original)) put(line.string, *same);
            continue;
        }
        const auto message = text_for(line.message_text, line.message);
        // encode has already recorded the error when a translation cannot be stored.
        if (!speaker || !message) continue;
        const std::string bytes =
            line.speaker.empty() ? *message
                                 : *speaker + std::string(open) + *message + std::string(close);
        // The message's translation is blamed when there is one, otherwise the speaker's.
        const Translation* blame = tm ? tm : ts;
        const size_t blamed = tm ? *line.message_text : *line.speaker_text;
        if (bytes.size() > kMaxStringBytes) {
            error(*blame, blamed,
                  "the line is " + std::to_string(bytes.size()) +
                      " bytes; a scenario text holds at most 65535");
            continue;
        }
        // The runtime must split the new line as the original: same speaker or narration.
        const persist::SpokenLine split = persist::split_spoken_line(bytes, names, encoding_);
        if (split.speaker != (line.speaker.empty() ? std::string() : *speaker)) {
            warn(blame, blamed,
                 line.speaker.empty()
                     ? "this narration begins with a speaker's name and holds \xE3\x80\x8C, "
                       "so the game would show it as a spoken line"
                     : "the translated speaker does not begin with a translated name of "
                       "speakers.names, so the game would show the line as narration");
        }
        put(line.string, bytes);
    }
    // Texts that fill a whole scenario string. The length check applies only to translated ones,
    // since an original already fits.
    for (const ScenarioTextUse& use : g_.whole_strings) {
        const Translation* tr = t_.find(use.text);
        const auto bytes = text_for(use.text, strings[use.string].bytes);
        if (!bytes) continue;
        if (tr && bytes->size() > kMaxStringBytes) {
            error(*tr, use.text,
                  "the text is " + std::to_string(bytes->size()) +
                      " bytes; a scenario text holds at most 65535");
            continue;
        }
        put(use.string, *bytes);
    }
    // A UTF-8 game must convert every string, so a string that is not Shift-JIS becomes an error.
    if (utf8_)
        for (const size_t s : g_.unreadable_strings)
            out_.errors.push_back(std::string(kScenarioPath) + ": " +
                                  g_.scenario.place(strings[s].instruction) +
                                  ": a text that is not Shift-JIS cannot be stored as UTF-8");
    // Any error so far stops before the rebuild; out_.scenario_file then stays empty.
    if (!out_.errors.empty()) return;
    // With no changes, the original file's bytes are reused without recompressing.
    if (changes.empty()) {
        out_.scenario_file = g_.scenario_file;
        return;
    }
    std::vector<uint8_t> decoded;
    std::string why;
    if (!rebuild_scenario(g_.scenario, changes, decoded, why)) {
        out_.errors.push_back(std::string(kScenarioPath) + ": " + why);
        return;
    }
    // A rebuild that yields the same data also keeps the original compressed bytes.
    if (decoded == g_.scenario.data) {
        out_.scenario_file = g_.scenario_file;
        return;
    }
    compression::compress(g_.scenario_format, decoded, 9, out_.scenario_file);
}

// For each spoken line, the character that the original speaker gets from the original rows is
// compared with the one the translated speaker gets from the translated rows. When they differ, a
// row from the translated label to that character is added, both to the working aliases, so later
// lines see it, and to the returned UTF-8 list. If the lookup still differs after that, one
// warning is given per translated speaker name.
std::vector<std::pair<std::string, std::string>> Translator::balloon_rows(
    const std::vector<std::pair<std::string, std::string>>& translated_aliases) {
    // The original game's rows in Shift-JIS, as the runtime holds them.
    std::vector<std::pair<std::string, std::string>> original;
    for (const auto& [label, character] : g_.content.balloon)
        original.emplace_back(persist::utf8_to_sjis(label).value_or(""),
                              persist::utf8_to_sjis(character).value_or(""));
    auto aliases = translated_aliases;
    std::vector<std::pair<std::string, std::string>> added;
    std::set<std::string> warned;
    for (size_t i = 0; i < g_.lines.size(); ++i) {
        const ScenarioLine& line = g_.lines[i];
        if (line.speaker.empty()) continue;
        const std::string& speaker = line_speakers_[i];
        const std::string wanted =
            persist::balloon_name(line.speaker, original, TextEncoding::shift_jis);
        if (persist::balloon_name(speaker, aliases, encoding_) == wanted) continue;
        const std::string label = persist::balloon_name(speaker, {}, encoding_);
        aliases.emplace_back(label, wanted);
        added.emplace_back(utf8_ ? label : persist::sjis_to_utf8(label).value_or(""),
                           persist::sjis_to_utf8(wanted).value_or(""));
        if (persist::balloon_name(speaker, aliases, encoding_) != wanted &&
            warned.insert(speaker).second)
            warn(t_.find(line.speaker_text), line.speaker_text,
                 "another speaker translates to the same name for a different character, so "
                 "the balloon window may not follow this one's character");
    }
    return added;
}

void Translator::content(const std::optional<TextMark>& mark) {
    if (!g_.has_content && !mark) return;
    struct Edit {
        size_t begin, end;
        std::string text;
    };
    std::vector<Edit> edits;
    std::vector<std::pair<std::string, std::string>> aliases;  // in the game's encoding
    for (size_t i = 0; i < g_.content.sites.size(); ++i) {
        const ContentTextSite& site = g_.content.sites[i];
        const Translation* tr = t_.find(g_.site_texts[i]);
        std::string value = site.value;
        if (tr) {
            // Checked here rather than in encode so the error can name the content file line. The
            // continue also keeps this site out of the balloon aliases.
            if (!utf8_ && !persist::utf8_to_sjis(tr->text)) {
                error(*tr, *g_.site_texts[i],
                      "Shift-JIS cannot store this translation (\"" + brief(tr->text) +
                          "\") used at " + std::string(kContentPath) + ":" +
                          std::to_string(site.line) + "; apply with --encoding utf-8");
                continue;
            }
            value = tr->text;
            edits.push_back({site.begin, site.end, toml_string_literal(tr->text)});
        }
        if (site.path.starts_with("speakers.balloon[")) {
            // 17 is the length of "speakers.balloon[", and stoul stops at the first non-digit:
            // "speakers.balloon[3].label" gives row 3.
            const size_t row = std::stoul(site.path.substr(17));
            // Only the label is translated; the alias keeps the original row's character.
            const std::string character =
                row < g_.content.balloon.size() ? g_.content.balloon[row].second : "";
            aliases.emplace_back(utf8_ ? value : persist::utf8_to_sjis(value).value_or(""),
                                 persist::utf8_to_sjis(character).value_or(""));
        }
    }
    // Errors, including those from scenario(), stop the rewrite before balloon rows are worked
    // out.
    if (!out_.errors.empty()) return;
    const auto rows = balloon_rows(aliases);
    if (edits.empty() && rows.empty() && !mark) return;

    // Sites come in table order, not in the order of the file.
    std::sort(edits.begin(), edits.end(),
              [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    std::string text;
    size_t copied = 0;
    // The text between edits is copied and each span replaced. For example, an edit with begin 4
    // and end 7 on "a = \"x\"\n" copies "a = ", adds the literal, then copies from 7.
    for (const Edit& e : edits) {
        text.append(g_.content_source, copied, e.begin - copied);
        text += e.text;
        copied = e.end;
    }
    text.append(g_.content_source, copied, std::string::npos);
    // The appended tables must start on a line of their own.
    if (!text.empty() && text.back() != '\n') text += '\n';
    if (mark) {
        text += std::string(text.empty() ? "" : "\n") +
                "# The texts of this game are a translation (lvtool texts apply).\n[text]\n";
        text += std::string("encoding = \"") +
                (mark->encoding == TextEncoding::utf8 ? "utf-8" : "shift-jis") + "\"\n";
        if (!mark->language.empty())
            text += "language = " + toml_string_literal(mark->language) + "\n";
        text += std::string("wrap = \"") + (mark->wrap_words ? "words" : "characters") + "\"\n";
    }
    if (!rows.empty()) {
        text +=
            "\n# Translated speakers and the characters on screen they stand for, so the\n"
            "# balloon window is chosen as in the original (lvtool texts apply).\n";
        for (const auto& [label, character] : rows)
            text += "[[speakers.balloon]]\nlabel = " + toml_string_literal(label) +
                    "\ncharacter = " + toml_string_literal(character) + "\n";
    }
    // What was written must read back with every row.
    ContentTextSites check;
    std::string why;
    // The added rows must parse back: the balloon count must equal the original rows plus those
    // appended.
    if (!find_content_text_sites(text, check, why) ||
        check.balloon.size() != g_.content.balloon.size() + rows.size()) {
        out_.errors.push_back(std::string(kContentPath) +
                              ": the translated file does not read back" +
                              (why.empty() ? std::string() : ": " + why));
        return;
    }
    out_.content = std::move(text);
}

// Copies the game folder's files into `to`, leaving out the player's files at its top.
bool copy_game(const fs::path& from, const fs::path& to, std::string& error) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        const fs::path rel = fs::relative(it->path(), from, ec);
        // A failed relative() leaves ec set, so the check after the loop reports it as a read
        // error.
        if (ec) break;
        if (it.depth() == 0 && is_player_file(rel.filename().string())) {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory(ec)) {
            fs::create_directories(to / rel, ec);
        } else if (it->is_regular_file(ec)) {
            fs::copy_file(it->path(), to / rel, ec);
        }
        if (ec) {
            error = (from / rel).string() + ": cannot be copied: " + ec.message();
            return false;
        }
    }
    if (ec) {
        error = from.string() + ": cannot be read: " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

// The top-level files a player's play creates: save files, the quick save, system data, the
// comfort file and the screenshots folder.
bool is_player_file(const std::string& name) {
    return persist::is_save_file_name(name) || name == persist::kQuickSaveFileName ||
           name == persist::kSystemDataFileName || name == persist::kComfortFileName ||
           name == "screenshots";
}

// For example, "pt_BR.UTF-8" gives "pt-BR", which defaults to UTF-8, is stored as the language and
// wraps by words. "zh_CN" gives UTF-8 with character wrap. An empty language, or "ja" left in
// Shift-JIS, gives no mark, so the content file gets no [text] table. "ja" with UTF-8 gives a mark
// with no language and character wrap.
std::optional<TextMark> text_mark_for(const std::string& po_language, const ApplyOptions& options) {
    const std::string language = bcp47(po_language);
    const std::string primary = language.substr(0, language.find('-'));
    const bool japanese = language.empty() || primary == "ja";
    TextMark mark;
    mark.encoding =
        options.encoding.value_or(japanese ? TextEncoding::shift_jis : TextEncoding::utf8);
    if (japanese && mark.encoding == TextEncoding::shift_jis) return std::nullopt;
    if (!japanese) mark.language = language;
    mark.wrap_words = !japanese && !writes_without_spaces(primary);
    return mark;
}

TranslatedGame translate_game(const GameTexts& texts, const PoTranslations& translations,
                              const ApplyOptions& options) {
    TranslatedGame out;
    const std::optional<TextMark> mark = text_mark_for(translations.language, options);
    // Without a mark the game stays Shift-JIS.
    Translator t(texts, translations, mark ? mark->encoding : TextEncoding::shift_jis, out);
    // scenario() fills line_speakers_, which voices() and content() read, so this order is
    // required.
    t.scenario();
    t.voices();
    t.content(mark);
    return out;
}

ApplyResult apply_translation(const std::string& game_dir, const std::string& po_dir,
                              const std::string& out_dir, const ApplyOptions& options) {
    ApplyResult result;
    std::error_code ec;
    // Appending "." and normalizing gives comparable absolute paths, even for an out_dir that does
    // not exist yet.
    const fs::path game = fs::weakly_canonical(fs::path(game_dir) / ".", ec).lexically_normal();
    const fs::path out = fs::weakly_canonical(fs::path(out_dir) / ".", ec).lexically_normal();
    const auto [g_end, o_end] = std::mismatch(game.begin(), game.end(), out.begin(), out.end());
    // When every component of the game path matches the start of the output path, the output is
    // the game folder itself or lies inside it: "/g" and "/g/tr" are refused.
    if (g_end == game.end()) {
        result.errors.push_back(out_dir + " lies inside the game folder " + game_dir);
        return result;
    }
    GameTexts texts;
    std::string error;
    if (!collect_game_texts(game_dir, texts, error)) {
        result.errors.push_back(error);
        return result;
    }
    result.warnings = texts.warnings;
    const PoTranslations translations = read_po_translations(po_dir, texts);
    if (!translations.errors.empty()) {
        result.errors = translations.errors;
        return result;
    }
    TranslatedGame translated = translate_game(texts, translations, options);
    result.warnings.insert(result.warnings.end(), translated.warnings.begin(),
                           translated.warnings.end());
    if (!translated.errors.empty()) {
        result.errors = translated.errors;
        return result;
    }
    // The folder is made only after every translation error is known, so a refused translation
    // leaves nothing on disk.
    StagedFolder folder(out_dir);
    if (!folder.error().empty()) {
        result.errors.push_back(folder.error());
        return result;
    }
    if (!copy_game(game_dir, folder.path(), error)) {
        result.errors.push_back(error);
        return result;
    }
    const std::string scenario = folder.path() + "/" + kScenarioPath;
    // The scenario is written only when its bytes changed; otherwise the copied file stands.
    if (translated.scenario_file != texts.scenario_file &&
        !persist::replace_file_contents(scenario, translated.scenario_file)) {
        result.errors.push_back("cannot write " + scenario);
        return result;
    }
    if (translated.content) {
        const std::string content = folder.path() + "/" + kContentPath;
        if (!persist::replace_file_contents(
                content, {reinterpret_cast<const uint8_t*>(translated.content->data()),
                          translated.content->size()})) {
            result.errors.push_back("cannot write " + content);
            return result;
        }
    }
    // A failed commit leaves the written folder to be removed by the StagedFolder's destructor.
    if (!folder.commit()) result.errors.push_back(folder.error());
    return result;
}

}  // namespace lv::authoring
