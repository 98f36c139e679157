/*
 * Sorts the two meanings of --net while the command line is parsed, then checks them and turns a
 * paper net into an output request. The callback on --net sets the fields of one meaning and
 * clears those of the other. NetUsageProblem needs the finished parse, since it compares --net
 * with --stereogram, --paper and --plain, and NetOutputs relies on its checks having passed.
 */
#include "cli/net_output.h"

#include <cmath>

#include "cli/command.h"
#include "model/text_stream.h"
#include "export/picture_options.h"

namespace quanvex {
namespace {

constexpr double FewestNetDegrees = 1.0, MostNetDegrees = 90.0;

bool NamesNetFile(const std::string& path)
{
    // The starting value is only a placeholder: it is compared only after PictureFormatFor has
    // recognised the name. PNG is a picture format too, so it has to be ruled out by itself.
    PictureFormat format = PictureFormat::Png;
    return PictureFormatFor(path, format) && format != PictureFormat::Png;
}

} // namespace

void AddNetOptions(CLI::App& build, NetOutputRequest& request, StereogramOutputRequest& stereogram,
                   ExportRequest& exports)
{
    const std::string group = "Paper net (--net FILE) and the stereogram's Wulff net (--net DEG)";
    build.add_option("--net", request.netValue,
                     "a number DEG: draw a Wulff net (a Schmidt net with equal-area) every DEG degrees on the "
                     "stereogram; FILE.pdf or FILE.svg: write the crystal unfolded into a paper net to print, cut, "
                     "fold and glue, at true scale (--model-size MM is then the folded model's largest width in "
                     "millimetres, the largest distance between two corners; default the largest that fits the page as "
                     "unfolded; a larger net is cut into pieces that fit, on as many pages as it takes)")
        ->option_text("DEG|FILE")
        ->check(NotEmpty())
        ->each([&request, &stereogram, &exports](const std::string& value) {
            // A value of 10 sets netStep to 10, while 10.pdf does not read as a number and becomes
            // the path. Each branch resets what the other sets, so the two meanings are never both
            // in force.
            if (const std::optional<double> step = ParseFiniteDouble(value)) {
                stereogram.netStep = *step;
                request.path.clear();
                exports.paperNet = false;
            } else {
                stereogram.netStep = 0;
                request.path = value;
                exports.paperNet = true;
            }
        })
        ->group(group);
    // The option itself is kept because paper already holds a4 by default: the string cannot tell
    // whether --paper a4 was typed, but the option's count can.
    request.paperOption = build.add_option("--paper", request.paper, "the paper net's page (default a4)")
                              ->option_text("a4|letter|a3")
                              ->check(CLI::IsMember({"a4", "letter", "a3"}, CLI::ignore_case))
                              ->group(group);
    build.add_flag("--plain", request.plain, "white faces in the paper net instead of their forms' colours")
        ->group(group);
}

std::string NetUsageProblem(const NetOutputRequest& request, const StereogramOutputRequest& stereogram)
{
    const std::optional<double> step = ParseFiniteDouble(request.netValue);
    if (step && stereogram.path.empty())
        return "--net requires --stereogram when its value is a number (the Wulff net's step in degrees); "
               "a paper net's name ends in .pdf or .svg";
    // Both ends are allowed. A step of 0 has to be refused here, because netStep uses 0 for no net
    // and the request would otherwise be dropped without a word.
    if (step && !(*step >= FewestNetDegrees && *step <= MostNetDegrees))
        return "--net: the Wulff net's step must be from 1 to 90 degrees, found " + request.netValue;
    if (!request.path.empty() && !NamesNetFile(request.path))
        return "--net: a paper net's name must end in .pdf or .svg, found " + request.path;
    if (request.path.empty() && (request.plain || request.paperOption->count() > 0))
        return "--paper and --plain go with --net FILE.pdf|.svg";
    return {};
}

std::vector<OutputRequest> NetOutputs(const NetOutputRequest& request, const ExportRequest& exports)
{
    // An empty path covers both no --net at all and a numeric one, whose step travels in the
    // stereogram's request instead.
    if (request.path.empty())
        return {};
    OutputRequest output;
    output.kind = OutputKind::Net;
    output.path = request.path;
    output.modelSize = ModelSizeOf(exports);
    output.net.paper = request.paper;
    output.net.plain = request.plain;
    return {output};
}

} // namespace quanvex
