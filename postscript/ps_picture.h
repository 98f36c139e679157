// The current view of the crystal as one PostScript page: a shadowed product
// title, a caption, the picture, the picture title and a time stamp.
//
//   PageHooks hooks;
//   hooks.readClock = [&] { return ClockReading{...from the platform...}; };
//   hooks.showMessage = [&](std::string_view text) { toolkit.ShowMessage(text); };
//   hooks.closeMessage = [&] { toolkit.CloseMessage(); };
//   hooks.beep = [&] { toolkit.Beep(); };
//   PsPageResult result = WritePostScriptPicture(model, view, psSettings, pan, hooks);
//   if (!result.ok()) toolkit.ShowMessageWait(result.Message());   // "PS\SHAPE.PS: the disk is full ..."
//
// The picture follows the screen's projection, visibility, stereo pair, labels
// and shade levels, on page coordinates with the page's own light. Writing a
// page clears postScriptOutput, whether it was written or abandoned; an
// abandoned page leaves no file behind, and an older page of the same name
// stays as it was (the page is put in place as a whole once it is complete,
// by WriteOutputFile).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "model/crystal_model.h"
#include "postscript/postscript_settings.h"
#include "postscript/ps_writer.h"
#include "postscript/time_stamp.h"
#include "view/view_settings.h"

namespace quanvex {

// What the page needs of the program around it. Every hook may be left empty;
// without a clock the stamp reads the start of the year 2000.
struct PageHooks {
    std::function<ClockReading()> readClock;              // read for the head and again for the foot
    std::function<void(std::string_view text)> showMessage; // "creating PS-file ..."
    std::function<void()> closeMessage;
    std::function<void()> beep;
};

struct PsPageResult {
    std::string fileName;   // the page file as the program names it: "PS\SHAPE.PS"
    int errorCode = 0;      // 0 when the page was written
    std::string reason;     // empty when the page was written

    bool ok() const { return reason.empty(); }
    // "PS\SHAPE.PS: the disk is full (writing the page) - page abandoned".
    std::string Message() const;
};

// The page's directory; it is created when it does not exist.
inline constexpr std::string_view PageDirectory = "PS";

// Writes "PS\" + psFileName. A name that is not a bare name is refused
// before anything is written.
PsPageResult WritePostScriptPicture(CrystalModel& model, ViewSettings& view,
                                    const PostScriptSettings& settings, int pan, const PageHooks& hooks);

// The same page into a writer already set up (a file writer writes path, a
// memory writer keeps the text). The partial file of an abandoned page is removed.
PsPageResult WritePostScriptPage(PsWriter& writer, std::string_view path, CrystalModel& model,
                                 ViewSettings& view, const PostScriptSettings& settings, int pan,
                                 const PageHooks& hooks);

// The page the viewer writes right after loading a crystal: the default view,
// the vertex table magnified unless vertexTableScaled (a shape file), no turn
// and no pan, written to path ("PS\\CUBE.PS", "out/cube.ps" or an absolute
// path) with its letters as given (the viewer's own pages match names in any
// case). The caller's model is not changed.
PsPageResult WriteLoadedPicturePs(const CrystalModel& model, bool vertexTableScaled,
                                  const PostScriptSettings& settings, std::string_view path,
                                  const PageHooks& hooks);

// The same page of a model already made ready for it (magnified unless
// view.vertexTableScaled is false, turned as wanted), with the view's settings
// instead of the defaults; postScriptOutput is set for the page. The caller's
// model is not changed.
PsPageResult WriteLoadedPicturePs(const CrystalModel& model, const ViewSettings& view,
                                  const PostScriptSettings& settings, std::string_view path,
                                  const PageHooks& hooks);

// The fill value of a shaded face from its normal, lit from the front, the
// right and above on the page: 0.3 to 0.9 by shade level.
float PsShadeValue(float nx, float ny, float nz);

} // namespace quanvex
