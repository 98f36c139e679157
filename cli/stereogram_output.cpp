#include "cli/stereogram_output.h"

#include "cli/command.h"

namespace quanvex {

void AddStereogramOptions(CLI::App& build, StereogramOutputRequest& request)
{
    const std::string group = "Stereogram of the face poles";
    CLI::Option* stereogram =
        build.add_option("--stereogram", request.path,
                         "write the stereogram of the faces' poles, SVG, PDF or PNG by the name's ending: c at the "
                         "centre and b to the right, or as the view options turn the crystal")
            ->option_text("FILE")
            ->check(NotEmpty())
            ->group(group);
    build.add_flag("--forms", request.forms, "label each form once, {hkl}, instead of every face")
        ->needs(stereogram)
        ->group(group);
    build.add_flag("--zones", request.zones, "draw the zone of every edge, its axis [uvw] where there is room")
        ->needs(stereogram)
        ->group(group);
    build.add_option("--projection", request.projection, "the projection (default stereographic)")
        ->option_text("stereographic|equal-area")
        ->check(CLI::IsMember(NamesOf(ProjectionNames())))
        ->needs(stereogram)
        ->group(group);
}

std::vector<OutputRequest> StereogramOutputs(const StereogramOutputRequest& request, const ExportRequest& exports,
                                             const ViewChoice& choice)
{
    if (request.path.empty())
        return {};
    OutputRequest output;
    output.kind = OutputKind::Stereogram;
    output.path = request.path;
    output.view = choice;
    output.picture.size = exports.size;
    output.picture.background = PictureOptionsOf(exports).background;
    output.stereogram.forms = request.forms;
    output.stereogram.zones = request.zones;
    output.stereogram.netStep = request.netStep;
    output.stereogram.projection =
        ValueNamed(ProjectionNames(), request.projection).value_or(PoleProjection::Stereographic);
    return {output};
}

} // namespace quanvex
