/*
 * Writes a twin's measures as an indented text report or as one line of JSON. Both forms take the
 * twin's description from the request and the figures from TwinMeasures, and look up Miller
 * indices through FaceIndices, so a label means the same face in either. The model must be the one
 * the twin was built from, since labels carry only face numbers.
 */
#include "solid/twin_report.h"

#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "analysis/measures_report.h"
#include "analysis/miller_json.h"

namespace quanvex {

namespace {

using Json = nlohmann::ordered_json;

std::array<double, 3> FaceIndices(const CrystalModel& model, const TwinRequest& request, const IndividualFace& label)
{
    if (label.face >= 1 && label.face <= model.faceCount) {
        // Face numbers index faceList directly, without subtracting 1, so the list has to reach
        // index faceCount.
        const MillerFace& face = model.faceList[static_cast<std::size_t>(label.face)];
        return {face.h, face.k, face.l};
    }
    // Label 0 is a composition plane and takes the indices from the request; without one the
    // result is (0, 0, 0).
    return request.composition ? request.composition->hkl : std::array<double, 3>{0, 0, 0};
}

std::string FaceText(const CrystalModel& model, const TwinRequest& request, const IndividualFace& label)
{
    return std::to_string(label.individual + 1) + " " + Indices(FaceIndices(model, request, label));
}

} // namespace

std::string TwinReport(std::string_view file, const CrystalModel& model, const TwinRequest& request,
                       const TwinMeasures& m)
{
    std::string text = std::string(file) + "\n";
    text += "  twin of " + std::to_string(m.individuals) + " individuals, ";
    if (request.composition)
        text += "in contact on " + Indices(request.composition->hkl) + " at " + Figure(request.composition->distance);
    else
        text += "interpenetrating";
    // The wording follows the order in which BuildTwin applies the operations, each on top of
    // those before: ", by" the first, ", then" the next.
    for (std::size_t k = 0; k < request.operations.size(); ++k)
        text += (k == 0 ? ", by " : ", then ") + DescribeOperation(request.operations[k]);
    text += "\n";
    text += "  volume        " + Figure(m.volume) + "\n";
    text += "  surface area  " + Figure(m.surfaceArea) + "\n";
    // The first row holds the headings, and the cells of the rows after it follow the same order.
    std::vector<ReportRow> faces = {{"individual", "hkl", "area"}};
    for (const TwinFaceArea& face : m.faces)
        faces.push_back({std::to_string(face.label.individual + 1), Indices(FaceIndices(model, request, face.label)),
                         Figure(face.area)});
    text += "  faces\n" + Table(faces);
    std::vector<ReportRow> edges = {{"faces", "length", "angle", "re-entrant"}};
    // Rows keep the order of MeasureTwin, convex edges first; a convex edge leaves its last cell
    // blank.
    for (const TwinEdge& edge : m.edges)
        edges.push_back({FaceText(model, request, edge.a) + " / " + FaceText(model, request, edge.b),
                         Figure(edge.length), Figure(edge.angle), edge.reentrant ? "yes" : ""});
    text += "  edges\n" + Table(edges);
    return text;
}

std::string TwinJsonLine(std::string_view file, const CrystalModel& model, const TwinRequest& request,
                         const TwinMeasures& m)
{
    // ordered_json writes keys in the order they are inserted, so the order of the assignments
    // below is the order in the line.
    Json twin;
    twin["individuals"] = m.individuals;
    // The key is present for an interpenetrating twin too, as null. Both branches have to be Json
    // for the conditional to have one type.
    twin["contact"] = request.composition ? Json{{"hkl", MillerIndicesJson(request.composition->hkl)},
                                                 {"distance", request.composition->distance}}
                                          : Json(nullptr);
    Json operations = Json::array();
    // A mirror's angle is written as null because the field still holds its default of 180, which
    // OperationMatrix does not read for mirrors.
    for (const TwinOperation& operation : request.operations)
        operations.push_back({{"element", operation.element == TwinElement::Mirror ? "mirror" : "axis"},
                              {"indices", MillerIndicesJson(operation.indices)},
                              {"angle", operation.element == TwinElement::Mirror ? Json(nullptr) : Json(operation.angle)}});
    twin["operations"] = operations;
    // Figures go in as plain doubles, not through Figure, so JSON keeps the precision the text
    // report rounds away.
    twin["volume"] = m.volume;
    twin["surface_area"] = m.surfaceArea;
    twin["individual_volumes"] = m.individualVolumes;
    Json faces = Json::array();
    for (const TwinFaceArea& face : m.faces)
        faces.push_back({{"individual", face.label.individual},
                         {"face", face.label.face},
                         {"hkl", MillerIndicesJson(FaceIndices(model, request, face.label))},
                         {"area", face.area}});
    twin["faces"] = faces;
    Json edges = Json::array();
    for (const TwinEdge& edge : m.edges)
        edges.push_back({{"faces", Json::array({Json::array({edge.a.individual, edge.a.face}),
                                                Json::array({edge.b.individual, edge.b.face})})},
                         {"length", edge.length},
                         {"angle", edge.angle},
                         {"reentrant", edge.reentrant}});
    twin["edges"] = edges;
    Json line;
    line["file"] = std::string(file);
    line["twin"] = twin;
    // An indent of -1 keeps everything on one line. With the replace handler, bytes in the file
    // name that are not valid UTF-8 become replacement characters, where the default handler would
    // throw.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace quanvex
