#include "analysis/measures_json.h"

#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "analysis/miller_json.h"

namespace quanvex {
namespace {

using Json = nlohmann::ordered_json;

Json Distance(const std::optional<double>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

} // namespace

std::string MeasuresJsonLine(std::string_view file, const CrystalMeasures& m)
{
    Json line;
    line["file"] = std::string(file);
    line["faces"] = m.faceCount;
    line["present"] = m.presentCount;
    line["vertices"] = m.vertexCount;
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
    // A path need not be UTF-8; its stray bytes become U+FFFD rather than an exception.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace quanvex
