/*
 * Matches the entries of every .po file in one folder against a GameTexts table and collects
 * translations keyed by text index. Files are read in sorted path order, so messages and the
 * "first" entry of a duplicate are stable. A file that cannot be read or parsed is reported and
 * skipped, and the other files still count. Each entry is checked for a msgctxt, a matching game
 * text, uniqueness across all files and zero bytes before it is stored. Faults are collected in
 * errors; none stops the read.
 */
#include "authoring/po_translations.h"

#include <algorithm>
#include <filesystem>

#include "authoring/po_file.h"
#include "persist/file_contents.h"

namespace lv::authoring {

namespace {

// A text for a message: one line, not too long.
std::string brief(const std::string& s) {
    std::string out;
    for (const char c : s) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    if (out.size() > 60) {
        // Keeps 57 bytes plus "..." to make 60, stepping back over UTF-8 continuation bytes so
        // that no character is split.
        size_t cut = 57;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out = out.substr(0, cut) + "...";
    }
    return out;
}

}  // namespace

PoTranslations read_po_translations(const std::string& po_dir, const GameTexts& texts) {
    PoTranslations result;
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(po_dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".po") files.push_back(e.path());
    if (ec) {
        result.errors.push_back(po_dir + ": cannot be read: " + ec.message());
        return result;
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        result.errors.push_back(po_dir + ": holds no .po files");
        return result;
    }
    // Keyed by text index across all files, so two entries for one text in different files are
    // reported as well.
    std::map<size_t, std::string> seen;  // text -> where its entry was
    std::string language_from;
    for (const fs::path& path : files) {
        const std::string name = path.filename().string();
        const auto bytes = persist::read_file_contents(path.string());
        if (!bytes) {
            result.errors.push_back(path.string() + ": cannot be read");
            continue;
        }
        const PoReadResult read =
            read_po({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
        if (!read) {
            // read.error begins with "line N: ". That prefix is swapped for the file name, giving
            // "FILE:N: what is wrong".
            result.errors.push_back(name + ":" + std::to_string(read.error_line) + ": " +
                                    read.error.substr(read.error.find(": ") + 2));
            continue;
        }
        if (const auto language = read.po->header_field("Language");
            language && !language->empty()) {
            if (result.language.empty()) {
                result.language = *language;
                language_from = name;
            } else if (*language != result.language) {
                result.errors.push_back(name + ": Language is \"" + *language + "\" but " +
                                        language_from + " says \"" + result.language + "\"");
            }
        }
        for (const PoEntry& e : read.po->entries) {
            const std::string at = name + ":" + std::to_string(e.line);
            if (!e.context) {
                result.errors.push_back(at + ": msgid \"" + brief(e.id) +
                                        "\" has no msgctxt; every text of the game has one");
                continue;
            }
            const auto text = texts.find(*e.context, e.id);
            if (!text) {
                // A known context with a different msgid means the PO file is out of date. The
                // kSpeakerContext and kMapNameContext contexts get the plain no-match message
                // instead.
                if (texts.find_context(*e.context) && *e.context != kSpeakerContext &&
                    *e.context != kMapNameContext)
                    result.errors.push_back(
                        at + ": msgctxt \"" + *e.context + "\": the game's text there is \"" +
                        brief(texts.texts[*texts.find_context(*e.context)].id) + "\", not \"" +
                        brief(e.id) + "\"; bring the PO file up to date with msgmerge");
                else
                    result.errors.push_back(at + ": msgctxt \"" + *e.context + "\" msgid \"" +
                                            brief(e.id) + "\" matches no text of the game");
                continue;
            }
            // Checked before the fuzzy and empty filter below, so an untranslated duplicate is
            // still reported.
            const auto [it, fresh] = seen.emplace(*text, at);
            if (!fresh) {
                result.errors.push_back(at + ": a second entry for msgctxt \"" + *e.context +
                                        "\" msgid \"" + brief(e.id) + "\" (the first is at " +
                                        it->second + ")");
                continue;
            }
            if (e.text.find('\0') != std::string::npos) {
                result.errors.push_back(at + ": msgctxt \"" + *e.context +
                                        "\": the translation holds a zero byte");
                continue;
            }
            // Such entries still count as seen but give no translation.
            if (e.fuzzy || e.text.empty() || e.text == e.id) continue;
            result.by_text[*text] = {e.text, name, e.line};
        }
    }
    return result;
}

}  // namespace lv::authoring
