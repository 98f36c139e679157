// One crystal against qhull's half-space intersection of its planes: the
// same corners and present faces, each face with as many corners, every
// corner where qhull has one, and the measured volume and face areas (from
// the description's numbers) to 1e-9.
//
//   QhullTally tally;
//   CompareWithQhull(*model, "cube and octahedron", tally);   // model built
//   EXPECT_EQ(tally.failures, 0);
//
// A crystal is compared when qhull's corners leave no doubt: no two of them
// closer than 1e-4 of the crystal's size unless closer than 1e-6 (one corner
// then), no corner between 1e-6 and 1e-4 of its size off a plane, and no
// corner whose planes nearly meet in a line. The others lie within rounding
// of being another crystal; they are counted as doubtful.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/crystal_measures.h"
#include "analysis/exact_planes.h"
#include "analysis/face_forms.h"
#include "model/crystal_model.h"
#include "tests/construction/halfspace_reference.h"

namespace quanvex::testing {

inline double Distance(const RefPoint& a, const RefPoint& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

inline double Determinant(const RefPoint& a, const RefPoint& b, const RefPoint& c)
{
    return a[0] * (b[1] * c[2] - b[2] * c[1]) + a[1] * (b[2] * c[0] - b[0] * c[2]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
}

// True when the reference crystal lies within rounding of another one: two
// corners nearly one, a corner nearly on a plane, or a corner whose planes
// nearly meet in a line (it slides along that line with their rounding).
// Nearly: closer than blur, 1e-4 of the crystal's size unless given.
inline bool Doubtful(const ReferenceCrystal& crystal, const std::vector<ReferencePlane>& planes, double blur = 0)
{
    const double size = crystal.size;
    if (!(blur > 0))
        blur = 1e-4 * size;
    for (std::size_t a = 0; a < crystal.vertices.size(); ++a) {
        const RefPoint& p = crystal.vertices[a];
        for (std::size_t b = 0; b < a; ++b)
            if (Distance(p, crystal.vertices[b]) < blur)
                return true;
        std::vector<RefPoint> on;
        for (const ReferencePlane& plane : planes) {
            const double off =
                std::fabs(plane.normal[0] * p[0] + plane.normal[1] * p[1] + plane.normal[2] * p[2] - plane.distance);
            if (off > 1e-6 * size && off < blur)
                return true;
            if (off <= 1e-6 * size)
                on.push_back(plane.normal);
        }
        double largest = 0;
        for (std::size_t i = 0; i < on.size(); ++i)
            for (std::size_t j = i + 1; j < on.size(); ++j)
                for (std::size_t k = j + 1; k < on.size(); ++k)
                    largest = std::max(largest, std::fabs(Determinant(on[i], on[j], on[k])));
        if (largest < 1e-4)
            return true;
    }
    return false;
}

inline std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

// A point inside the crystal for qhull to start from: the origin, or where
// the origin is not inside, the middle of the built corners.
inline RefPoint Interior(const CrystalModel& model)
{
    bool originInside = true;
    for (int f = 1; f <= model.faceCount; ++f)
        originInside = originInside && model.planeList[f].distance > 0;
    RefPoint middle{0, 0, 0};
    if (originInside || model.vertexCount == 0)
        return middle;
    for (int v = 1; v <= model.vertexCount; ++v) {
        middle[0] += model.vertexTable[v].x / model.vertexCount;
        middle[1] += model.vertexTable[v].y / model.vertexCount;
        middle[2] += model.vertexTable[v].z / model.vertexCount;
    }
    return middle;
}

struct QhullTally {
    int compared = 0;
    int doubtful = 0;
    int slivers = 0;   // compared but for the faces' areas
    int failures = 0;
};

// Compares a built crystal (name and description for the messages); the
// first difference is reported as a failure.
inline void CompareWithQhull(const CrystalModel& built, const std::string& name, const std::string& description,
                             QhullTally& tally)
{
    const CrystalModel* const model = &built;
    const std::vector<ReferencePlane> planes = ModelPlanes(*model);
    const RefPoint inside = Interior(*model);
    const ReferenceCrystal reference = ReferenceIntersection(planes, 1e-6, inside);
    ASSERT_TRUE(reference.ok) << name << ": " << reference.problem;
    if (Doubtful(reference, planes)) {
        ++tally.doubtful;
        return;
    }
    ++tally.compared;
    auto fail = [&](const std::string& what) {
        ++tally.failures;
        ADD_FAILURE() << name << " (" << model->faceCount << " faces): " << what << "\n"
                      << description;
    };
    if (model->vertexCount != int(reference.vertices.size()))
        return fail(std::to_string(model->vertexCount) + " corners, qhull " + std::to_string(reference.vertices.size()));
    for (int f = 1; f <= model->faceCount; ++f) {
        const ReferenceFace& face = reference.faces[static_cast<std::size_t>(f - 1)];
        if (model->faceVisible[f] != face.present || model->cornerLists[f].count != face.corners.size())
            return fail("face " + std::to_string(f) + (model->faceVisible[f] ? " present" : " absent") + " with " +
                        std::to_string(model->cornerLists[f].count) + " corners, qhull " +
                        (face.present ? "present" : "absent") + " with " + std::to_string(face.corners.size()));
    }
    // Every corner of the vertex table is one of qhull's, to the rounding of 32-bit coordinates.
    for (int v = 1; v <= model->vertexCount; ++v) {
        const Vertex& p = model->vertexTable[v];
        double nearest = INFINITY;
        for (const RefPoint& q : reference.vertices)
            nearest = std::min(nearest, Distance({p.x, p.y, p.z}, q));
        if (nearest > 1e-5 * reference.size)
            return fail("corner " + std::to_string(v) + " lies " + Number(nearest / reference.size) +
                        " of the size from qhull's nearest");
    }

    // The measures, from the description's own numbers, against qhull on the same double planes.
    const ExactPlanes exact = ComputeExactPlanes(*model);
    std::vector<ReferencePlane> exactPlanes;
    for (int f = 1; f <= model->faceCount; ++f)
        exactPlanes.push_back({exact.faces[static_cast<std::size_t>(f)].normal, exact.faces[static_cast<std::size_t>(f)].distance});
    const ReferenceCrystal exactReference = ReferenceIntersection(exactPlanes, 1e-6, inside);
    ASSERT_TRUE(exactReference.ok) << name << ": " << exactReference.problem;
    const MeasureResult measured = MeasureCrystal(*model, FormsByDistanceAndColour(*model));
    if (!measured.ok())
        return fail("measure: " + measured.problem);
    const double volumeError = std::fabs(measured.measures.volume - exactReference.volume) / exactReference.volume;
    if (volumeError > 1e-9)
        return fail("volume " + Number(measured.measures.volume) + ", qhull " +
                    Number(exactReference.volume) + ": " + Number(volumeError) + " relative");
    // Areas are compared where no plane passes within rounding of a corner
    // without passing through it: such a plane cuts a sliver the build's
    // 32-bit planes do not have, and moves the faces beside it by as much.
    for (const RefPoint& p : exactReference.vertices)
        for (const ReferencePlane& plane : exactPlanes) {
            const double off = std::fabs(plane.normal[0] * p[0] + plane.normal[1] * p[1] + plane.normal[2] * p[2] -
                                         plane.distance);
            if (off > 1e-12 * exactReference.size && off < 1e-4 * exactReference.size) {
                ++tally.slivers;
                return;
            }
        }
    double surface = 0;
    for (const ReferenceFace& face : exactReference.faces)
        surface += face.area;
    for (int f = 1; f <= model->faceCount; ++f) {
        const double area = measured.measures.faces[static_cast<std::size_t>(f - 1)].area;
        const ReferenceFace& face = exactReference.faces[static_cast<std::size_t>(f - 1)];
        // A face given twice has its area once, on its first line.
        bool earlierTwin = false;
        for (int g = 1; g < f; ++g)
            earlierTwin = earlierTwin || (exactPlanes[static_cast<std::size_t>(g - 1)].normal == exactPlanes[static_cast<std::size_t>(f - 1)].normal &&
                                          exactPlanes[static_cast<std::size_t>(g - 1)].distance == exactPlanes[static_cast<std::size_t>(f - 1)].distance);
        if (!earlierTwin && std::fabs(area - face.area) > 1e-9 * surface)
            return fail("face " + std::to_string(f) + " area " + Number(area) + ", qhull " +
                        Number(face.area));
    }
}

} // namespace quanvex::testing
