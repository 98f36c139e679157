// Crystal forms and habits: expanding the forms of a cubic crystal, finding a
// class or a space group by its symbol, and the BFDH / Donnay-Harker search
// of a 20 Angstrom cell (every direction with indices up to 6).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "crystallography/form_expansion.h"
#include "crystallography/habit_prediction.h"
#include "crystallography/point_group.h"
#include "crystallography/reflection_conditions.h"
#include "crystallography/space_group.h"
#include "crystallography/spglib_database.h"
#include "model/crystal_file.h"
#include "model/text_stream.h"

namespace quanvex {
namespace {

const MillerIndex TenForms[] = {{1, 0, 0}, {1, 1, 1}, {1, 1, 0}, {2, 1, 0}, {2, 1, 1},
                                {2, 2, 1}, {3, 1, 0}, {3, 1, 1}, {3, 2, 1}, {4, 2, 1}};

// The orbits of ten forms of m-3m, 6 to 48 faces each (246 in all).
void BM_ExpandTenFormsOfM3m(benchmark::State& state)
{
    const PointGroup cubic = *FindPointGroup(SpglibDatabase(), "m-3m");
    for (auto _ : state)
        for (const MillerIndex& form : TenForms)
            benchmark::DoNotOptimize(ExpandForm(cubic, form));
}
BENCHMARK(BM_ExpandTenFormsOfM3m);

// A description of ten form lines of m-3m expanded to its 98 faces and their
// text: six forms, and four lines whose faces are already there.
void BM_ExpandTenFormLinesToADescription(benchmark::State& state)
{
    const auto source = std::make_unique<CrystalModel>();
    TextStream in = TextStream::FromMemory(
        "12 12 12 90 90 90\r\n10\r\n1 0 0 1 1\r\n1 1 1 1.1 2\r\n1 1 0 1.2 3\r\n2 1 0 1.3 4\r\n2 1 1 1.4 5\r\n"
        "2 2 1 1.5 6\r\n-1 0 0 1 7\r\n0 -1 -1 1 8\r\n1 -1 1 1 9\r\n0 1 2 1 10\r\n");
    ReadCrystalDescription(*source, in, "bench.ind");
    const PointGroup cubic = *FindPointGroup(SpglibDatabase(), "m-3m");
    for (auto _ : state) {
        const ExpandedForms full = ExpandForms(*source, cubic, "bench.ind");
        benchmark::DoNotOptimize(FormsDescriptionText(source->cell, full.rows));
    }
}
BENCHMARK(BM_ExpandTenFormLinesToADescription);

void BM_FindPointGroup(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FindPointGroup(SpglibDatabase(), "m-3m"));
}
BENCHMARK(BM_FindPointGroup);

void BM_FindSpaceGroup(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FindSpaceGroup(SpglibDatabase(), "Ia-3d"));
}
BENCHMARK(BM_FindSpaceGroup);

const Cell TwentyAngstroms = {20, 20, 20, 90, 90, 90};

// Donnay-Harker: all 96 operations of Ia-3d decide the absences.
void BM_HabitOfA20AngstromCellInIa3d(benchmark::State& state)
{
    const SpaceGroup garnet = *FindSpaceGroup(SpglibDatabase(), "Ia-3d");
    const ReflectionConditions conditions = SpaceGroupConditions(garnet);
    for (auto _ : state)
        benchmark::DoNotOptimize(PredictHabit(TwentyAngstroms, garnet.pointGroup, conditions, 6));
}
BENCHMARK(BM_HabitOfA20AngstromCellInIa3d);

// Bravais-Friedel with a primitive lattice: every direction is a candidate.
void BM_HabitOfA20AngstromCellPrimitive(benchmark::State& state)
{
    const PointGroup cubic = *FindPointGroup(SpglibDatabase(), "m-3m");
    const ReflectionConditions conditions = CentringConditions(Centring::P);
    for (auto _ : state)
        benchmark::DoNotOptimize(PredictHabit(TwentyAngstroms, cubic, conditions, 6));
}
BENCHMARK(BM_HabitOfA20AngstromCellPrimitive);

} // namespace
} // namespace quanvex
