// A description and the same description with every distance multiplied by
// 10^k, k from -3 to 4, give the same crystal: the same present faces, the
// same corners (scaled) and every face bounded by the same edges.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/crystal_builder.h"
#include "tests/construction/random_crystals.h"
#include "tests/model/scratch_directory.h"

namespace quanvex {
namespace {

using testing::CrystalKind;
using testing::ScratchDirectory;

// The description with every central distance multiplied by factor.
std::string Scaled(const std::string& description, double factor)
{
    // Only the fourth number of each face line changes. The cell and count lines are copied as
    // read; getline drops just the "\n", so a "\r" before it stays with the text.
    std::istringstream lines(description);
    std::string cell, count, line, text;
    std::getline(lines, cell);
    std::getline(lines, count);
    text = cell + "\n" + count + "\n";
    while (std::getline(lines, line)) {
        double h, k, l, distance;
        int colour;
        // A line without five readable numbers is left out, but the count line has already been
        // copied, so each face line of the input must carry h, k, l, distance and colour.
        if (std::sscanf(line.c_str(), "%lf %lf %lf %lf %d", &h, &k, &l, &distance, &colour) != 5)
            continue;
        char scaled[128];
        // Nine significant digits are enough for a float to read back as the same float, so the
        // scaling adds no rounding of its own: 1.5 times 0.001 is written 0.0015, and times 10000
        // it is written 15000.
        std::snprintf(scaled, sizeof scaled, "%g %g %g %.9g %d\r\n", h, k, l, distance * factor, colour);
        text += scaled;
    }
    return text;
}

std::unique_ptr<CrystalModel> Build(const std::string& description)
{
    // The description and whatever the construction writes stay in this build's own directory. A
    // refused description is reported by the EXPECT, yet the model is still returned.
    ScratchDirectory here;
    here.Write("SHAPE/R.IND", description);
    auto model = std::make_unique<CrystalModel>();
    EXPECT_TRUE(BuildCrystalAt(*model, "SHAPE/R.IND").ok());
    return model;
}

// The edges of every face as pairs of corners of the base crystal, each
// corner of the scaled one taken as the base corner it lies on.
using FaceEdges = std::vector<std::set<std::pair<int, int>>>;

// Corners are matched by position first, then each face's ring is rewritten in base corner
// numbers, so that two crystals can be compared although they may number their corners
// differently. The problem text is set on a mismatch and never cleared here; the caller passes it
// in empty.
FaceEdges EdgesIn(const CrystalModel& model, const CrystalModel& base, double factor, std::string& problem)
{
    // The largest coordinate of the base sets the tolerance, which makes it relative: with a
    // largest coordinate of 2, corners match within 0.00002 in x, y and z.
    double size = 0;
    for (int v = 1; v <= base.vertexCount; ++v)
        size = std::max({size, std::fabs(double(base.vertexTable[v].x)), std::fabs(double(base.vertexTable[v].y)),
                         std::fabs(double(base.vertexTable[v].z))});
    std::vector<int> baseCorner(static_cast<std::size_t>(model.vertexCount) + 1, 0);
    // Dividing by the factor brings a corner back to the size of the base: at factor 1000 an x of
    // 1500 is compared as 1.5. Corners count from 1, which leaves 0 free to mean that no base
    // corner was found.
    for (int v = 1; v <= model.vertexCount; ++v) {
        const Vertex& p = model.vertexTable[v];
        for (int b = 1; b <= base.vertexCount; ++b) {
            const Vertex& q = base.vertexTable[b];
            if (std::max({std::fabs(p.x / factor - q.x), std::fabs(p.y / factor - q.y), std::fabs(p.z / factor - q.z)}) <
                1e-5 * size)
                baseCorner[static_cast<std::size_t>(v)] = b;
        }
        if (baseCorner[static_cast<std::size_t>(v)] == 0)
            problem = "corner " + std::to_string(v) + " is none of the crystal's corners scaled";
    }
    FaceEdges edges(static_cast<std::size_t>(model.faceCount) + 1);
    for (int f = 1; f <= model.faceCount; ++f) {
        const CornerList& list = model.cornerLists[f];
        // The last step, k equal to the count, reads the entry after it, so the list has to repeat
        // its first corner there to close the ring. An absent face keeps an empty set.
        for (int k = 1; k <= list.count && model.faceVisible[f]; ++k) {
            const int a = baseCorner[list.corner[k]], b = baseCorner[list.corner[k + 1]];
            // The smaller number goes first, so an edge walked from 5 to 2 is stored as (2, 5).
            // Together with the set this makes the starting corner and the sense of rotation
            // irrelevant.
            edges[static_cast<std::size_t>(f)].insert({std::min(a, b), std::max(a, b)});
        }
    }
    return edges;
}

TEST(ScaleInvariance, TheSameCrystalFromAThousandthToTenThousandTimes)
{
    const CrystalKind kinds[] = {CrystalKind::Plain,     CrystalKind::ShortEdges,    CrystalKind::SmallFace,
                                 CrystalKind::ThroughCorner, CrystalKind::AlongEdge, CrystalKind::DonnayHarker};
    // After five failures the seed loops end at once, which keeps a general breakdown from
    // flooding the log. A crystal adds at most one, because a problem also ends its loop over k.
    int failures = 0;
    for (CrystalKind kind : kinds)
        for (std::uint64_t seed = 1; seed <= 25 && failures < 5; ++seed) {
            const testing::RandomCrystal crystal = testing::MakeRandomCrystal({seed, kind, 1});
            const std::unique_ptr<CrystalModel> base = Build(crystal.description);
            std::string problem;
            // The base is matched against itself with factor 1, which gives its edges in the same
            // numbering that the scaled crystals are translated into.
            const FaceEdges baseEdges = EdgesIn(*base, *base, 1, problem);
            for (int k = -3; k <= 4 && problem.empty(); ++k) {
                const double factor = std::pow(10.0, k);
                const std::unique_ptr<CrystalModel> scaled = Build(Scaled(crystal.description, factor));
                // The counts are compared first because EdgesIn checks that each scaled corner
                // lies on a base corner, but not that each base corner is reached.
                if (scaled->vertexCount != base->vertexCount) {
                    problem = std::to_string(scaled->vertexCount) + " corners against " +
                              std::to_string(base->vertexCount);
                } else {
                    // EdgesIn may set the problem itself, and then the faces are not compared.
                    // Faces are paired by number, which works because Scaled keeps the order of
                    // the lines.
                    const FaceEdges edges = EdgesIn(*scaled, *base, factor, problem);
                    for (int f = 1; f <= base->faceCount && problem.empty(); ++f)
                        if (scaled->faceVisible[f] != base->faceVisible[f] ||
                            edges[static_cast<std::size_t>(f)] != baseEdges[static_cast<std::size_t>(f)])
                            problem = "face " + std::to_string(f) + " differs";
                }
                if (!problem.empty()) {
                    ++failures;
                    ADD_FAILURE() << crystal.name << " times 1e" << k << ": " << problem << "\n" << crystal.description;
                }
            }
        }
}

} // namespace
} // namespace quanvex
