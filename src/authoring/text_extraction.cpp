/*
 * Turns collected game texts into one PO file per text group and writes them into a staged folder.
 * make_po_files builds the headers and entries. extract_texts collects the texts, stages the
 * output folder, writes each file under the name po_file_name gives its group, and commits only
 * after every write succeeds. On an early return, the StagedFolder's destructor discards what was
 * written.
 */
#include "authoring/text_extraction.h"

#include "authoring/staged_folder.h"
#include "persist/file_contents.h"

namespace lv::authoring {

std::vector<PoFile> make_po_files(const GameTexts& texts) {
    std::string project = "game";
    // There is no break, so the last nonempty "title" site names the project; without one, the
    // name is "game".
    for (const auto& site : texts.content.sites)
        if (site.path == "title" && !site.value.empty()) project = site.value;
    std::vector<PoFile> files;
    // Every group gets a file, even with no entries, so files[i] in extract_texts matches
    // kTextGroups[i].
    for (const TextGroup group : kTextGroups) {
        PoFile po;
        // The fields msginit, Poedit and Weblate fill in, left at their template values.
        po.header = {{"Project-Id-Version", project},
                     {"PO-Revision-Date", "YEAR-MO-DA HO:MI+ZONE"},
                     {"Last-Translator", ""},
                     {"Language-Team", ""},
                     {"Language", ""},
                     {"MIME-Version", "1.0"},
                     {"Content-Type", "text/plain; charset=UTF-8"},
                     {"Content-Transfer-Encoding", "8bit"},
                     {"X-Generator", "lvtool texts extract"}};
        // Within a group, entries keep the order of texts.texts.
        for (const GameText& t : texts.texts) {
            if (t.group != group) continue;
            PoEntry e;
            e.comments = t.comments;
            e.references = t.references;
            e.context = t.context;
            e.id = t.id;
            po.entries.push_back(std::move(e));
        }
        files.push_back(std::move(po));
    }
    return files;
}

ExtractResult extract_texts(const std::string& game_dir, const std::string& out_dir) {
    ExtractResult result;
    GameTexts texts;
    if (!collect_game_texts(game_dir, texts, result.error)) return result;
    // Warnings are copied before the folder is made, so they are returned even when staging fails.
    result.warnings = texts.warnings;
    StagedFolder folder(out_dir);
    if (!folder.error().empty()) {
        result.error = folder.error();
        return result;
    }
    const std::vector<PoFile> files = make_po_files(texts);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string text = write_po(files[i]);
        const std::string path = folder.path() + "/" + po_file_name(kTextGroups[i]);
        if (!persist::replace_file_contents(
                path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()})) {
            result.error = "cannot write " + path;
            return result;
        }
    }
    // A failed rename leaves the written files to the destructor, which removes them.
    if (!folder.commit()) result.error = folder.error();
    return result;
}

}  // namespace lv::authoring
