#pragma once
// lvtool texts extract: the texts of a game folder as PO files, one per group (story,
// speakers, choices, map, content), ready for msginit, Poedit, Weblate and msgmerge.
#include <string>
#include <vector>

#include "authoring/game_texts.h"
#include "authoring/po_file.h"

namespace lv::authoring {

// The PO file of each group, in the order of kTextGroups; `title` names the project in
// the headers.
std::vector<PoFile> make_po_files(const GameTexts& texts);

struct ExtractResult {
    std::string error;                  // empty on success
    std::vector<std::string> warnings;  // texts left out
    bool ok() const { return error.empty(); }
};

// Writes the PO files of `game_dir` into the new folder `out_dir` (which may exist only
// as an empty folder); on a fault nothing is left at `out_dir`.
ExtractResult extract_texts(const std::string& game_dir, const std::string& out_dir);

}  // namespace lv::authoring
