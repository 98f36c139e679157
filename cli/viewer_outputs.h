// The outputs the viewer itself writes of a crystal right after loading it:
// its picture area as PNG, its PostScript page and its shape file, as
// `quanvex build --png/--ps/--shp` and the Python module write them.
//
//   ViewerStartUp startUp;
//   std::string warning = ReadViewerStartUp(startUp, "quanvex.cfg");   // defaults, then the file
//   std::string problem = WriteViewerPicture(model, choice, magnified, startUp, "cube.png");
//   if (!problem.empty()) tell(problem);   // one line naming the file
//
// A freshly built description is not yet magnified; a shape file is
// (magnified true). Each writer works on a copy of the model.
#pragma once

#include <string>

#include "model/crystal_model.h"
#include "postscript/postscript_settings.h"
#include "view/view_choice.h"
#include "view/view_settings.h"

namespace quanvex {

// The settings the viewer starts with.
struct ViewerStartUp {
    ViewSettings view;
    PostScriptSettings settings;
};

// The defaults with the settings file applied when it exists; the message for
// a line of it that could not be read, or "".
std::string ReadViewerStartUp(ViewerStartUp& startUp, const std::string& settingsFile);
// The defaults alone.
ViewerStartUp DefaultViewerStartUp();

// The picture area (543 x 388) as the viewer shows it, as a PNG file.
std::string WriteViewerPicture(const CrystalModel& model, const ViewChoice& choice, bool magnified,
                               const ViewerStartUp& startUp, const std::string& path);

struct PageRequest {
    std::string path;
    bool colour = false;
    std::string title;   // cut to the longest title the page holds
};

// The page the viewer writes when it is asked for one right after loading:
// the start-up settings (with the shading hue of the settings file), dated now.
std::string WriteViewerPage(const CrystalModel& model, const ViewChoice& choice, bool magnified,
                            const ViewerStartUp& startUp, const PageRequest& page);

// The shape file of the model as the viewer shows it: magnified once, not
// turned. Its first lines are descriptionText, or when that is empty copied
// from the description at sourcePath.
std::string WriteViewerShape(const CrystalModel& model, bool magnified, const std::string& sourcePath,
                             const std::string& descriptionText, const std::string& path);

} // namespace quanvex
