#include "model/crystal_closure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "model/face_planes.h"

namespace quanvex {
namespace {

// A cubic crystal whose planes are the given unit normals, at distance 1.
class NormalSet {
public:
    NormalSet()
    {
        model_->cell = {1, 1, 1, 90, 90, 90};
        EXPECT_TRUE(ComputeCellAxes(*model_).ok());
    }
    void Add(double x, double y, double z)
    {
        const double length = std::sqrt(x * x + y * y + z * z);
        model_->planeList[++model_->faceCount] = {float(x / length), float(y / length), float(z / length), 1.0f};
    }
    const CrystalModel& model() const { return *model_; }

private:
    std::unique_ptr<CrystalModel> model_ = std::make_unique<CrystalModel>();
};

// The quick proof of closure must never say what the pair search would not:
// random sets all round the sphere, and half-spheres with one normal a little
// past the rim, from far past to just short of it.
TEST(Closure, TheQuickProofAgreesWithThePairSearch)
{
    std::mt19937 random(18);
    std::normal_distribution<double> gauss;
    std::uniform_int_distribution<int> count(4, 100);
    int closed = 0, open = 0;
    for (int round = 0; round < 600; ++round) {
        NormalSet set;
        const int n = count(random);
        const bool halfSphere = round % 2 == 1;
        for (int f = 0; f < n; ++f) {
            const double x = gauss(random), y = gauss(random), z = gauss(random);
            set.Add(x, y, halfSphere ? std::fabs(z) : z);
        }
        if (halfSphere) {
            static constexpr double Past[] = {0.5, 1e-2, 2e-3, 1e-3, 5e-4, 1e-5, 1e-7, 0, -1e-3};
            const double past = Past[(round / 2) % std::size(Past)];
            set.Add(gauss(random), gauss(random), -past);
        }
        const std::optional<std::string> quick = OpenDirection(set.model());
        EXPECT_EQ(quick, OpenDirectionBySearchAlone(set.model())) << "round " << round;
        (quick ? open : closed) += 1;
    }
    // Both answers occur often enough for the comparison to mean something.
    EXPECT_GT(closed, 200);
    EXPECT_GT(open, 50);
}

TEST(Closure, FewNormalsAndFlatSetsAreLeftToThePairSearch)
{
    NormalSet tetrahedron;   // the fewest normals that close a crystal
    tetrahedron.Add(1, 1, 1);
    tetrahedron.Add(1, -1, -1);
    tetrahedron.Add(-1, 1, -1);
    tetrahedron.Add(-1, -1, 1);
    EXPECT_EQ(OpenDirection(tetrahedron.model()), std::nullopt);

    NormalSet zone;   // all in one plane: open along its axis
    for (int s = 0; s < 8; ++s)
        zone.Add(std::cos(s * 0.785398), std::sin(s * 0.785398), 0);
    EXPECT_EQ(OpenDirection(zone.model()), OpenDirectionBySearchAlone(zone.model()));
    EXPECT_NE(OpenDirection(zone.model()), std::nullopt);
}

} // namespace
} // namespace quanvex
