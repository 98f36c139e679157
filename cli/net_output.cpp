#include "cli/net_output.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cli/command.h"
#include "export/net_layout.h"
#include "export/paper_net.h"
#include "export/picture_module_loader.h"
#include "export/picture_options.h"
#include "export/solid.h"
#include "model/text_stream.h"

namespace quanvex {
namespace {

constexpr double FewestNetDegrees = 1.0, MostNetDegrees = 90.0;

// The whole text reads as one finite number.
bool IsNumber(const std::string& text, double& value)
{
    const char* first = text.data() + (!text.empty() && text.front() == '+' ? 1 : 0);
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && first != last && std::isfinite(value);
}

bool NamesNetFile(const std::string& path)
{
    PictureFormat format = PictureFormat::Png;
    return PictureFormatFor(path, format) && format != PictureFormat::Png;
}

ExportOutcome Failed(const std::string& problem, int code)
{
    return {code, {problem}};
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
                     "millimetres, default the largest that fits the page)")
        ->option_text("DEG|FILE")
        ->check(NotEmpty())
        ->each([&request, &stereogram, &exports](const std::string& value) {
            double step = 0;
            if (IsNumber(value, step)) {
                stereogram.netStep = step;
                request.path.clear();
                exports.paperNet = false;
            } else {
                stereogram.netStep = 0;
                request.path = value;
                exports.paperNet = true;
            }
        })
        ->group(group);
    request.paperOption = build.add_option("--paper", request.paper, "the paper net's page (default a4)")
                              ->option_text("a4|letter|a3")
                              ->check(CLI::IsMember({"a4", "letter", "a3"}, CLI::ignore_case))
                              ->group(group);
    build.add_flag("--plain", request.plain, "white faces in the paper net instead of their forms' colours")
        ->group(group);
}

std::string NetUsageProblem(const NetOutputRequest& request, const StereogramOutputRequest& stereogram)
{
    double step = 0;
    const bool number = !request.netValue.empty() && IsNumber(request.netValue, step);
    if (number && stereogram.path.empty())
        return "--net requires --stereogram when its value is a number (the Wulff net's step in degrees); "
               "a paper net's name ends in .pdf or .svg";
    if (number && !(step >= FewestNetDegrees && step <= MostNetDegrees))
        return "--net: the Wulff net's step must be from 1 to 90 degrees, found " + request.netValue;
    if (!request.path.empty() && !NamesNetFile(request.path))
        return "--net: a paper net's name must end in .pdf or .svg, found " + request.path;
    if (request.path.empty() && (request.plain || request.paperOption->count() > 0))
        return "--paper and --plain go with --net FILE.pdf|.svg";
    return {};
}

int WriteNetOutput(const NetOutputRequest& request, const ExportRequest& exports, const CrystalModel& model,
                   bool magnified, const std::string& name)
{
    const ExportOutcome outcome = WriteNetQuietly(request, exports, model, magnified, name);
    for (const std::string& problem : outcome.problems)
        std::fprintf(stderr, "quanvex build: %s\n", problem.c_str());
    return outcome.code;
}

ExportOutcome WriteNetQuietly(const NetOutputRequest& request, const ExportRequest& exports, const CrystalModel& model,
                              bool magnified, const std::string& name)
{
    if (request.path.empty())
        return {ExitDone, {}};
    const SolidResult made = MakeSolid(model, magnified, 0.0);
    if (!made.ok())
        return Failed(made.problem + "; no net written", ExitBadInput);
    const PaperNet net = UnfoldSolid(made.solid);
    if (!net.ok())
        return Failed(request.path + ": " + net.problem, ExitOutputNotWritten);
    // --model-size is the net's here: ReadViewChoice has taken it as a length above 0.
    const double modelSize = exports.modelSize.empty() ? 0.0 : ParseDouble(exports.modelSize).value_or(0.0);
    const LaidOutNet laid = LayOutNet(net, *PaperNamed(request.paper), modelSize);
    if (!laid.ok())
        return Failed(request.path + ": " + laid.problem, ExitOutputNotWritten);
    const ModuleTable<PictureWriters> module = OpenPictureModule();
    if (!module.table)
        return Failed(request.path + ": " + module.error, ExitOutputNotWritten);
    NetPictureOptions options;
    options.name = name;
    options.plain = request.plain;
    if (const std::string problem = module.table->writeNet(model, laid, options, request.path); !problem.empty())
        return Failed(problem, ExitOutputNotWritten);
    return {ExitDone, {}};
}

} // namespace quanvex
