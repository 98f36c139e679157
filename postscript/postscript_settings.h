// The PostScript output settings, one record owned by the shell and read by
// the page picture.
//
//   PostScriptSettings ps;                  // "SHAPE.PS", black and white, no title
//   if (!SetPageFileName(ps, typed)) refuse();   // "CUBE" becomes "CUBE.PS"
//   ps.psColour = true;
//
// A page name is a bare name: the page is always written into "PS\".
#pragma once

#include <string>
#include <string_view>

namespace quanvex {

struct PostScriptSettings {
    std::string psTitle;                 // printed at the foot of the page
    std::string psFileName = "SHAPE.PS"; // the page file inside "PS\"
    bool psColour = false;               // off: black and white page
    float psShadeHue = 0.0f;             // hue of shaded faces on a colour page, 0..1
};

// True for a name that stays inside its directory: not empty, no "\", "/" or
// ":", and not ".." or any name holding "..".
bool IsBarePageName(std::string_view name);

// Takes a typed page name: refuses one that is not a bare name (the old name
// stays), else stores it with ".PS" appended when it does not contain ".PS".
// An empty text keeps the current name, which gets ".PS" if it lacks it.
bool SetPageFileName(PostScriptSettings& settings, std::string_view typed);

} // namespace quanvex
