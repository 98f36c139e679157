// Every output a front end writes of a crystal or a twin, by kind, from typed
// requests: the publication picture, the 3D models, the stereogram, the
// viewer's own picture area, page and shape file, and the paper net.
//
//   OutputRequest image{.kind = OutputKind::Image, .path = "quartz.svg"};
//   image.view.labels = true;
//   ViewerStartUp startUp = DefaultViewerStartUp();   // or ReadViewerStartUp(startUp, "quanvex.cfg")
//   std::vector<Problem> failed = WriteOutputs({model, .path = "quartz.ind"}, {&image, 1}, startUp);
//   for (const Problem& problem : failed) tell(problem.message);   // each names its file
//
// Outputs are written in the order given and every one is tried. The 3D
// models of a crystal that does not close are not written: one BadInput
// problem names the open direction for all of them. Each writer works on its
// own copy of the model, so one crystal may be written from many threads at
// once. The kinds are one table (OutputKinds): a new kind is one more line there
// and one writer.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/face_poles.h"
#include "analysis/stereogram.h"
#include "api/problem.h"
#include "crystallography/symmetry_operation.h"
#include "export/picture_options.h"
#include "export/twin_picture.h"
#include "model/crystal_model.h"
#include "postscript/postscript_settings.h"
#include "solid/twin_solid.h"
#include "view/view_choice.h"
#include "view/view_settings.h"

namespace quanvex {

enum class OutputKind { Image, Stl, Obj, Glb, Stereogram, Screen, Page, Shape, Net };

struct OutputKindEntry {
    OutputKind kind;
    const char* name;       // "image": how requests and messages name it
    const char* endings;    // ".svg .pdf .png": the file names that ask for it, "" for none
    bool ofTwin;            // a twin can be written as it
};

// The table of kinds, in the order messages list them.
std::span<const OutputKindEntry> OutputKinds();
std::optional<OutputKind> OutputKindNamed(std::string_view name);
// The kind a file name asks for by its ending (in any case), or none.
std::optional<OutputKind> OutputKindOfPath(std::string_view path);
const char* OutputKindName(OutputKind kind);

// The names requests give values by, one table each: a front end checks a
// name against NamesOf(table) and looks it up with ValueNamed.
template <typename Value>
struct ValueName {
    const char* name;
    Value value;
};
std::span<const ValueName<RenderMode>> RenderModeNames();               // outline visible shaded colours
std::span<const ValueName<PictureBackground>> BackgroundNames();        // white black none
std::span<const ValueName<PoleProjection>> ProjectionNames();           // stereographic equal-area

template <typename Value>
std::optional<Value> ValueNamed(std::span<const ValueName<Value>> names, std::string_view name)
{
    for (const ValueName<Value>& each : names)
        if (name == each.name)
            return each.value;
    return std::nullopt;
}

template <typename Value>
std::vector<std::string> NamesOf(std::span<const ValueName<Value>> names)
{
    std::vector<std::string> texts;
    for (const ValueName<Value>& each : names)
        texts.emplace_back(each.name);
    return texts;
}

struct StereogramOptions {
    bool forms = false;          // label each form once, {hkl}
    bool zones = false;          // the zone of every edge
    double netStep = 0;          // degrees between a Wulff net's circles (1 to 90); 0 for none
    PoleProjection projection = PoleProjection::Stereographic;
};

struct NetOptions {
    std::string paper = "a4";    // a4, letter, a3 (export/net_layout.h's PaperNamed)
    bool plain = false;          // white faces instead of the forms' colours
};

struct PageOptions {
    bool colour = false;
    std::string title;           // cut to the longest title the page holds
};

struct OutputRequest {
    OutputKind kind = OutputKind::Image;
    std::string path;
    ViewChoice view;             // how every picture shows the crystal; empty: the start-up view
    PictureOptions picture;      // the image's and the stereogram's size and background, the image's scale bar
    // The 3D models' largest width in the description's unit, or the folded
    // paper net's in millimetres; 0 for the natural size.
    double modelSize = 0;
    StereogramOptions stereogram;
    NetOptions net;
    PageOptions page;
};

// The settings the viewer starts with.
struct ViewerStartUp {
    ViewSettings view;
    PostScriptSettings settings;
    std::string settingsFile;    // the settings file they were read from when it is there; "" for the defaults
};

// The defaults alone.
ViewerStartUp DefaultViewerStartUp();
// The defaults with the settings file applied when it exists; the message for
// a line of it that could not be read, or "".
std::string ReadViewerStartUp(ViewerStartUp& startUp, const std::string& settingsFile);

// Whether the view turns the crystal away from its start-up orientation.
bool TurnsTheView(const ViewChoice& view);

// Whether every output of a run is a file of its own: the first that is the
// same file as an input (its device and inode, through links, hard links and
// linked folders; inputs as the readers find them) or as another output (the
// same file, or a name not there yet in the same folder; an OBJ model's
// material library counts as an output of its own) is a Usage problem
// naming both, and nothing should be written. Names written in place, devices
// and pipes, may be named by many outputs. Empty names are passed over.
Problem SameFileProblem(std::span<const std::string> inputs, std::span<const std::string> outputs);
Problem SameFileProblem(std::span<const std::string> inputs, std::span<const OutputRequest> outputs);

// A built crystal to write.
struct CrystalOutputSource {
    explicit CrystalOutputSource(const CrystalModel& built) : model(built) {}

    const CrystalModel& model;
    bool magnified = false;                              // read from a shape file, its corners magnified
    std::string path;                                    // the file it was read from; "" when made in memory
    std::string description;                             // the full description when it is not path's own text
    const std::vector<IntMatrix3>* rotations = nullptr;  // its class's, for the stereogram's symmetry elements
    std::string name;                                    // the paper net's title
    // A particle on a substrate: the face it stands on (1-based), or 0. Its
    // 3D models stand on that face (solid/mesh.h StandOn) and, unless the
    // view is chosen, its picture shows it from a little above.
    int standsOn = 0;
};

// The failures, in order; empty when every output was written. Nothing is
// written when an output is the crystal's file, the settings file or another
// output (SameFileProblem). notes, when given, gets a line for each written
// output a user should be told about: "quartz-net.pdf: 2 pages (the net cut
// into 3 pieces to fit)" for a paper net.
std::vector<Problem> WriteOutputs(const CrystalOutputSource& crystal, std::span<const OutputRequest> outputs,
                                  const ViewerStartUp& startUp, std::vector<std::string>* notes = nullptr);

// A twin of a built crystal: its picture (seen as the view turns the crystal;
// perspective and stereo are for one crystal), its models and the stereogram
// of every individual's poles. Kinds a twin cannot be written as are refused.
struct TwinOutputSource {
    const CrystalModel& model;
    const TwinSolid& twin;
    const std::vector<IntMatrix3>* rotations = nullptr;      // the class's: the stereogram's shared symmetry
    const std::vector<TwinOperation>* operations = nullptr;  // the law: the stereogram's twin planes and axes
    std::string path;            // the file the crystal was read from; "" when made in memory
};

std::vector<Problem> WriteTwinOutputs(const TwinOutputSource& twin, std::span<const OutputRequest> outputs,
                                      const ViewerStartUp& startUp);

// A twin picture's axes in the crystal's frame for the chosen view: as the
// viewer shows the crystal at start-up (a towards the viewer, b to the right,
// c up), or as the view turns it; nothing when the faces span no three
// directions.
std::optional<TwinView> TwinViewFor(const ViewChoice& choice, const CrystalModel& model, const ViewSettings& startUp);

// What the stereogram output of the crystal or the twin draws, laid out on
// the unit primitive before it is drawn: the sphere seen as the view turns
// the crystal, with the symmetry elements (and a twin's law) it draws. None
// when the faces span no three directions, so the view cannot turn the sphere.
std::optional<Stereogram> LayOutCrystalStereogram(const CrystalOutputSource& crystal, const ViewChoice& view,
                                                  const StereogramOptions& options);
std::optional<Stereogram> LayOutTwinStereogram(const TwinOutputSource& twin, const ViewChoice& view,
                                               const StereogramOptions& options);

} // namespace quanvex
