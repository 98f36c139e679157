/*
 * Turns one crystal's measures into a single JSON object and dumps it as one line of text.
 * MeasuresJsonLine fills the object key by key, and since the ordered JSON type keeps insertion
 * order, moving an assignment moves its key in the output. Lists are built as arrays of their own
 * and then moved in. WulffJson makes the nested object that goes in last. The dump has no
 * indentation and no line end, so a caller writing several records must separate them.
 */
#include "analysis/measures_json.h"

#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "analysis/miller_json.h"

namespace quanvex {
namespace {

using Json = nlohmann::ordered_json;

// An empty optional becomes null, so the key is present in each record. Both arms are spelled as
// Json because a double and nullptr have no common type.
Json Distance(const std::optional<double>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

Json IndicesJson(const std::vector<int>& indices) { return Json(indices); }

// The names are pymatgen's WulffShape's, where it has the figure.
Json WulffJson(const WulffMeasures& w)
{
    // An explicit array, so that an empty list is written as [] and not as null, which a default
    // Json would give.
    Json families = Json::array();
    Json absent = Json::array();
    for (const WulffFamilyMeasures& f : w.families) {
        families.push_back(Json{{"hkl", IndicesJson(f.indices)},
                                {"energy", f.energy},
                                {"area", f.area},
                                {"area_fraction", f.areaFraction},
                                {"on_shape", f.onShape}});
        // A family off the shape appears twice: in full with on_shape false, and by its indices
        // alone in not_on_shape.
        if (!f.onShape)
            absent.push_back(IndicesJson(f.indices));
    }
    Json out;
    out["families"] = std::move(families);
    out["not_on_shape"] = std::move(absent);
    out["weighted_surface_energy"] = w.weightedSurfaceEnergy;
    out["anisotropy"] = w.anisotropy;
    out["shape_factor"] = w.shapeFactor;
    out["effective_radius"] = w.effectiveRadius;
    out["volume"] = w.volume;
    out["surface_area"] = w.surfaceArea;
    out["tot_corner_sites"] = w.corners;
    out["tot_edges"] = w.edges;
    // Without an interface the key is left out, not set to null. Note that free_surface_area comes
    // from the measures as a whole, the other figures from the interface.
    if (w.interface)
        out["interface"] = Json{{"hkl", IndicesJson(w.interface->indices)},
                                {"contact_area", w.interface->contactArea},
                                {"height", w.interface->height},
                                {"free_surface_area", w.freeSurfaceArea},
                                {"free_surface_share", w.interface->freeSurfaceShare}};
    return out;
}

} // namespace

std::string MeasuresJsonLine(std::string_view file, const CrystalMeasures& m, const WulffMeasures* wulff)
{
    Json line;
    line["file"] = std::string(file);
    line["faces"] = m.faceCount;
    line["present"] = m.presentCount;
    line["vertices"] = m.vertexCount;
    // The library writes a NaN or an infinity as null, so a reader may meet null in a plain figure
    // too.
    line["volume"] = m.volume;
    line["surface_area"] = m.surfaceArea;
    line["sphericity"] = m.sphericity;
    line["widths"] = Json::array({m.widths[0], m.widths[1], m.widths[2]});
    Json faces = Json::array();
    for (const FaceMeasures& f : m.faces)
        faces.push_back(Json{{"hkl", MillerIndicesJson(f.hkl)},
                             {"distance", f.distance},
                             {"colour", f.colour},
                             {"present", f.present},
                             {"corners", f.corners},
                             {"area", f.area},
                             {"vanishes_at", Distance(f.vanishesAt)},
                             {"pole", Json{{"x", f.pole.x}, {"y", f.pole.y}, {"upper", f.pole.upper}}},
                             {"phi", f.angles.phi},
                             {"rho", f.angles.rho}});
    line["face_list"] = std::move(faces);
    Json forms = Json::array();
    for (const FormMeasures& f : m.forms) {
        // firstFace counts from 1 and the vector from 0: firstFace 1 reads m.faces[0]. A firstFace
        // of 0 would become a huge index, so each form must name a face.
        forms.push_back(Json{{"hkl", MillerIndicesJson(m.faces[static_cast<std::size_t>(f.firstFace - 1)].hkl)},
                             {"faces", f.faces},
                             {"present", f.present},
                             {"area", f.area},
                             {"area_fraction", f.areaFraction},
                             {"vanishes_at", Distance(f.vanishesAt)}});
    }
    line["forms"] = std::move(forms);
    Json edges = Json::array();
    for (const EdgeMeasures& e : m.edges)
        edges.push_back(Json{{"faces", Json::array({e.faceA, e.faceB})}, {"length", e.length}, {"angle", e.angle}});
    line["edges"] = std::move(edges);
    // A null pointer leaves the key out altogether.
    if (wulff)
        line["wulff"] = WulffJson(*wulff);
    // A path need not be UTF-8; its stray bytes become U+FFFD rather than an exception.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace quanvex
