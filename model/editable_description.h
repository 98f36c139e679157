// A crystal description as the editor meets it: what could be read of it even
// when the reader refuses it, so that mending a file in the editor loses no
// face of it, and the lines that hold its cell as the file has them.
//
//   EditableDescription file = ReadEditableDescription("QUARTZ.IND");
//   if (!file.opened) ...                       // no such file: nothing to keep
//   else if (!file.reading.ok()) tell(file.reading.error.Message());
//   use(file.count, file.rows, file.lengthsText, file.anglesText);
//
// Faces are read as the reader reads them up to the first problem. From the
// line after it on, each line is taken as one face (h k l distance colour);
// a field that cannot be read there keeps the value of a new row (0 0 0 1 0),
// and so does a face the file declares but does not hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/crystal_file.h"
#include "model/load_result.h"

namespace quanvex {

struct EditableDescription {
    bool opened = false;      // false: the file could not be opened (nothing else is set)
    LoadResult reading;       // the reader's verdict on the file, with its warnings
    // The lines before the face count, as the file has them (without the last
    // line end). Written back as they stand while the cell texts are not edited.
    std::string cellLines;
    // The cell texts as the reader builds them; when the six numbers cannot
    // be read, the cell lines (joined by blanks) and an empty angles text.
    std::string lengthsText, anglesText;
    // The count the file declares; the lines after the count line that are not
    // blank when the count cannot be read or is below 0. May exceed MaxFaces.
    int count = 0;
    std::vector<CrystalRow> rows;   // count rows, at most MaxFaces
};

// The values of a new row of the editor.
inline constexpr CrystalRow NewEditorRow{0, 0, 0, 1, 0};

// Reads ShapeDirectory + name (a bare name).
EditableDescription ReadEditableDescription(std::string_view name);

// The same for the bytes of a file; fileLabel names it in messages.
EditableDescription ReadEditableText(const std::string& bytes, const std::string& fileLabel);

} // namespace quanvex
