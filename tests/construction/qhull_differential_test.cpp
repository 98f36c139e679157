// The construction and the measures against qhull's half-space intersection
// of the same planes, on seeded random crystals of all seven systems from a
// thousandth to ten thousand units: plain habits, short edges, small faces,
// planes through a corner or along an edge, nearly parallel planes,
// Donnay-Harker distances and more than a hundred faces.
//
// Crystals within rounding of another crystal are counted, not compared
// (tests/construction/qhull_comparison.h); they must stay few.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/crystal_builder.h"
#include "model/crystal_file.h"
#include "tests/construction/qhull_comparison.h"
#include "tests/construction/random_crystals.h"
#include "tests/model/scratch_directory.h"

namespace quanvex {
namespace {

using testing::CompareWithQhull;
using testing::CrystalKind;
using testing::QhullTally;
using testing::ScratchDirectory;

constexpr double Sizes[] = {1e-3, 1e-2, 1e-1, 1, 10, 100, 1e3, 1e4};
constexpr CrystalKind Kinds[] = {CrystalKind::Plain,         CrystalKind::ShortEdges,   CrystalKind::SmallFace,
                                 CrystalKind::ThroughCorner, CrystalKind::AlongEdge,    CrystalKind::NearParallel,
                                 CrystalKind::DonnayHarker,  CrystalKind::ManyFaces};

// Builds one crystal and compares it.
void Compare(const testing::RandomCrystal& crystal, QhullTally& tally)
{
    ScratchDirectory here;
    here.Write("SHAPE/R.IND", crystal.description);
    auto model = std::make_unique<CrystalModel>();
    const LoadResult built = BuildCrystalAt(*model, "SHAPE/R.IND");
    ASSERT_TRUE(built.ok()) << crystal.name << ": " << built.error.Message();
    CompareWithQhull(*model, crystal.name, crystal.description, tally);
}

// Shards of the kinds and sizes, so that they run side by side; the largest
// crystals are in every shard alike. The sanitizer build, ten times slower,
// takes the first quarter of the seeds.
#ifndef QUANVEX_SANITIZED
#define QUANVEX_SANITIZED 0
#endif
constexpr int Shards = 4;
constexpr int SeedsPerCase = QUANVEX_SANITIZED ? 25 : 100;

class QhullDifferential : public ::testing::TestWithParam<int> {};

TEST_P(QhullDifferential, RandomCrystalsAreQhullsAtEverySize)
{
    QhullTally tally;
    int index = 0;
    for (CrystalKind kind : Kinds)
        for (double size : Sizes)
            for (int seed = 1; seed <= SeedsPerCase && tally.failures < 5; ++seed) {
                if (index++ % Shards != GetParam())
                    continue;
                const int seeds = kind == CrystalKind::ManyFaces ? SeedsPerCase / 5 : SeedsPerCase;
                if (seed > seeds)
                    continue;
                Compare(testing::MakeRandomCrystal({static_cast<std::uint64_t>(seed), kind, size}), tally);
            }
    RecordProperty("compared", tally.compared);
    RecordProperty("doubtful", tally.doubtful);
    EXPECT_LT(tally.doubtful, tally.compared / 8) << tally.doubtful << " doubtful of " << tally.compared;
    std::printf("compared %d crystals (%d but for the areas), %d within rounding of another\n", tally.compared,
                tally.slivers, tally.doubtful);
}

INSTANTIATE_TEST_SUITE_P(Shards, QhullDifferential, ::testing::Range(0, Shards));

} // namespace
} // namespace quanvex
