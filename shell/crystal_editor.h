// The crystal editor: a table of faces on the right half of the main screen,
// driven by mouse clicks, that writes a crystal description when the user
// clicks "Okay".
//
//   EditorOutcome outcome = EditCrystal(toolkit, model, EditorMode::Edit);
//   // the description is written under outcome.name (or outcome.problem says
//   // why not) and the screen is as it was before
//
// Edit mode starts from the open description (its faces and file name); new
// mode starts from default rows and the name "NEW.IND". Both edit the model's
// two cell texts in place and change nothing else of the model. There is no
// cancel: "Okay" writes, except after a look without a change at a file the
// editor opened on, which stays byte for byte as it was.
//
// Edit mode reads the open file from disk: a file the reader refuses is shown
// with every row that could be read and the count it declares, after a message
// naming the problem; one that declares more faces than the table holds is
// not opened (the message says why).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/crystal_file.h"
#include "model/crystal_model.h"
#include "shell/toolkit.h"

namespace quanvex {

enum class EditorMode : std::uint8_t { New = 0, Edit = 1 };

// Rows on one table page, and the pages the "-" and "+" buttons step through.
inline constexpr int EditorRowsPerPage = 30;
inline constexpr int EditorPageCount = 3;

struct EditorOutcome {
    std::string name;      // the description written (or not), "NEW.IND" etc.
    bool written = false;
    bool unchanged = false; // "Okay" without a change: nothing written, nothing to report
    bool opened = true;     // false: the file cannot be edited here, the user was told why
    std::string problem;   // why it could not be written, for the caller to show
    // The table would not read back (a cell that is no six numbers, a
    // degenerate cell): the user's to mend, so the editor stays open.
    bool unreadable = false;
};

// The description is written into folder (as in model/crystal_file.h).
EditorOutcome EditCrystal(Toolkit& toolkit, CrystalModel& model, EditorMode mode,
                          std::string_view folder = ShapeDirectory);

// The colour under a click on the colour strip of the main screen (screen y;
// the strip's swatch i spans y 56 + 24 i to 80 + 24 i).
int ColourAtStripY(int screenY);

// Whether a typed file name is a bare name inside "SHAPE\": no "\", "/", ":"
// and no "..".
bool IsBareFileName(std::string_view name);

// What the user is told when a typed file name is not a bare name.
inline constexpr std::string_view NotABareNameMessage = "A bare name please: no \\ / : or .. !";

} // namespace quanvex
