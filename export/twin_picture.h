// A twin drawn with cairo, as SVG, PDF or PNG.
//
//   TwinView view = TwinViewOf(StandardTwinFrame(), RenderMode::UserColours, /*labels=*/true);
//   std::string reason = WriteTwinPicture(twin.solid, model, view, options, "spinel-twin.svg");
//
// The surface of a twin folds inwards at its re-entrant edges, so one facet
// may hide another. Facets turned to the viewer are drawn back to front in an
// order found where each two overlap on the picture: the nearer at a point of
// their overlap is drawn later. Each facet is filled and then outlined along
// the crystal's edges it has (not along the lines where a face was cut into
// facets), so a nearer facet covers the edges behind it. The outline, where
// the facets turned to the viewer end, is stroked last and whole, so it is a
// closed line whatever is seen edge-on or painted later. Modes as the
// publication picture's: outline draws every edge (dashed where no facet
// turned to the viewer has it), visible fills with the paper, shaded by the
// light, colours in each face's colour, the individuals shaded apart
// (ShadeOf). Labels are the faces' indices, those of the individuals after
// the first marked with primes ((111)′, (111)″), each in the largest facet
// of its face that nothing hides, at full size or smaller (down to 0.7), or
// left out: never cut by an edge.
#pragma once

#include <string>
#include <vector>

#include "export/picture_options.h"
#include "model/crystal_model.h"
#include "solid/twin_solid.h"
#include "view/view_settings.h"

namespace quanvex {

// The picture's axes in the crystal's frame (c along +z).
struct TwinView {
    Vec3 right{0, 1, 0};
    Vec3 up{0, 0, 1};
    Vec3 toward{1, 0, 0};
    RenderMode mode = RenderMode::UserColours;
    bool labels = false;
};

// What the picture holds, in picture units (x to the right, y downwards).
struct TwinPictureLayout {
    double width = 0, height = 0;
    // A corner v lands at (v . right, -v . up) * scale + origin.
    double scale = 1;
    double originX = 0, originY = 0;
    std::vector<std::size_t> order;   // facets turned to the viewer, back to front
    std::vector<IndividualFace> labelled;  // the labels drawn
    int labelsLeftOut = 0;
};

TwinPictureLayout LayOutTwinPicture(const TwinSolid& twin, const CrystalModel& model, const TwinView& view,
                                    const PictureOptions& options, PictureFormat format);

std::string EncodeTwinPicture(const TwinSolid& twin, const CrystalModel& model, const TwinView& view,
                              const PictureOptions& options, PictureFormat format);

// Written as WriteOutputFile does; "" or "PATH: why not".
std::string WriteTwinPicture(const TwinSolid& twin, const CrystalModel& model, const TwinView& view,
                             const PictureOptions& options, const std::string& path);

} // namespace quanvex
