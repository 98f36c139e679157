// Filling a crystal with atoms: a rock-salt octahedron of half a million
// atoms placed at a given scale, and the scale that reaches 100 000 atoms
// found by bisection.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "analysis/particle_atoms.h"

namespace quanvex {
namespace {

// The eight {111} planes at central distance 1, and the rock-salt cell of 5.64 Angstrom.
std::vector<HalfSpace> Octahedron()
{
    std::vector<HalfSpace> planes;
    for (double h : {1.0, -1.0})
        for (double k : {1.0, -1.0})
            for (double l : {1.0, -1.0})
                planes.push_back({Normalized({h, k, l}), 1.0});
    return planes;
}

CellContents RockSalt()
{
    CellContents cell;
    cell.edges = {Vec3{5.64, 0, 0}, Vec3{0, 5.64, 0}, Vec3{0, 0, 5.64}};
    for (const std::array<double, 3> f : {std::array<double, 3>{0, 0, 0}, {0, 0.5, 0.5}, {0.5, 0, 0.5}, {0.5, 0.5, 0}}) {
        cell.fractional.push_back(f);
        cell.fractional.push_back({std::fmod(f[0] + 0.5, 1.0), std::fmod(f[1] + 0.5, 1.0), std::fmod(f[2] + 0.5, 1.0)});
    }
    return cell;
}

void BM_HalfMillionAtomOctahedron(benchmark::State& state)
{
    const std::vector<HalfSpace> planes = Octahedron();
    const CellContents cell = RockSalt();
    std::size_t atoms = 0;
    for (auto _ : state) {
        const PlacedAtoms placed = AtomsInsideShape(planes, 120.0, cell, 10'000'000);
        atoms = placed.atoms.size();
        benchmark::DoNotOptimize(atoms);
    }
    state.counters["atoms"] = static_cast<double>(atoms);
}
BENCHMARK(BM_HalfMillionAtomOctahedron)->Unit(benchmark::kMillisecond);

void BM_ScaleReachingHundredThousandAtoms(benchmark::State& state)
{
    const std::vector<HalfSpace> planes = Octahedron();
    const CellContents cell = RockSalt();
    std::size_t atoms = 0;
    for (auto _ : state) {
        const CountedScale reached = ScaleReachingCount(planes, 100'000, cell, 10'000'000, 50.0);
        atoms = reached.atoms.atoms.size();
        benchmark::DoNotOptimize(atoms);
    }
    state.counters["atoms"] = static_cast<double>(atoms);
}
BENCHMARK(BM_ScaleReachingHundredThousandAtoms)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quanvex
