/*
 * Fills a built crystal with the atoms of a structure and writes them to a file. A structure file
 * becomes one unit cell of atoms through the structure and space-group modules; the crystal's
 * faces become half-spaces in its model frame; a scale, from a diameter or a count, then decides
 * which lattice atoms fall inside. Each placed atom refers back to the unit cell by index, which
 * is how it gets its element. A step that refuses returns a result holding only the problem.
 */
#include "api/atoms.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <numbers>

#include "analysis/crystal_measures.h"
#include "analysis/exact_planes.h"
#include "analysis/face_forms.h"
#include "analysis/particle_atoms.h"
#include "api/outputs.h"
#include "crystallography/space_group_module_loader.h"
#include "crystallography/structure_symmetry.h"
#include "crystallography/unit_cell_atoms.h"
#include "model/text_stream.h"
#include "platform/output_file.h"

namespace quanvex {
namespace {

AtomStructureResult RefusedStructure(Problem problem)
{
    AtomStructureResult result;
    result.problem = std::move(problem);
    return result;
}

ParticleResult RefusedParticle(Problem problem)
{
    ParticleResult result;
    result.problem = std::move(problem);
    return result;
}

// Sites the file lists with less than full occupancy, for a warning.
std::optional<std::string> PartialOccupancyWarning(const std::vector<AtomSite>& sites)
{
    std::string listed;
    int partial = 0;
    for (const AtomSite& site : sites)
        if (site.occupancy < 1) {
            // Every partial site is counted but only the first three are named; the ellipsis added
            // below stands for the others.
            if (++partial <= 3)
                listed += (listed.empty() ? "" : ", ") + site.label + " " + GeneralNumber(site.occupancy);
        }
    if (partial == 0)
        return std::nullopt;
    return std::to_string(partial) + (partial == 1 ? " site has" : " sites have") + " an occupancy below 1 (" +
           listed + (partial > 3 ? ", ..." : "") + "): every atom of such a site is placed, each whole";
}

// The site a label names: as written, else in any case.
const AtomSite* SiteNamed(const std::vector<AtomSite>& sites, const std::string& label)
{
    // Exact matches over all sites come before matches in any case, so with sites CA1 and Ca1 the
    // label Ca1 finds the second, not the first.
    for (const AtomSite& site : sites)
        if (site.label == label)
            return &site;
    const auto lower = [](std::string text) {
        // std::tolower is undefined for negative values, so each char passes through unsigned char
        // first.
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (const AtomSite& site : sites)
        if (lower(site.label) == lower(label))
            return &site;
    return nullptr;
}

std::string SiteLabels(const std::vector<AtomSite>& sites)
{
    std::string labels;
    for (std::size_t i = 0; i < sites.size() && i < 8; ++i)
        labels += (i == 0 ? "" : ", ") + sites[i].label;
    return labels + (sites.size() > 8 ? ", ..." : "");
}

// The structure's edges in the crystal's model frame.
Mat33 ModelFrameEdges(const Cell& cell)
{
    // A half turn is linear, so turning the three edges turns the whole lattice, and the atoms'
    // fractional coordinates can be used with the new edges unchanged.
    Mat33 edges = CellEdgeVectors(cell);
    for (Vec3& edge : edges)
        edge = HalfTurnAboutY(edge);
    return edges;
}

// Whether two cells have one shape: the same angles and ratios of edges.
bool SameCellShape(const Cell& a, const Cell& b)
{
    // Edges are compared as ratios to a, so size does not matter: edges 2, 2, 4 and 5, 5, 10 both
    // give 1 and 2. Ratios may differ by 1e-4 of themselves and angles by 1e-3. Both a edges must
    // be nonzero, since they divide.
    const double ratios[2][2] = {{DecimalValue(a.b) / DecimalValue(a.a), DecimalValue(a.c) / DecimalValue(a.a)},
                                 {DecimalValue(b.b) / DecimalValue(b.a), DecimalValue(b.c) / DecimalValue(b.a)}};
    const double angles[2][3] = {{DecimalValue(a.alpha), DecimalValue(a.beta), DecimalValue(a.gamma)},
                                 {DecimalValue(b.alpha), DecimalValue(b.beta), DecimalValue(b.gamma)}};
    for (int i = 0; i < 2; ++i)
        if (std::fabs(ratios[0][i] - ratios[1][i]) > 1e-4 * ratios[1][i])
            return false;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(angles[0][i] - angles[1][i]) > 1e-3)
            return false;
    return true;
}

std::string CellText(const Cell& cell)
{
    std::string text;
    for (float value : {cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma})
        text += (text.empty() ? "" : " ") + GeneralNumber(DecimalValue(value), 8);
    return text;
}

// The effective radius of a volume: that of the sphere of the same volume.
double EffectiveRadius(double volume) { return std::cbrt(3 * volume / (4 * std::numbers::pi)); }

Problem RequestProblem(const ParticleRequest& request)
{
    const ParticleWords& words = request.words;
    // Equality here means that both values were given or neither was; the ending of the message
    // tells the two cases apart.
    if (request.diameter.has_value() == request.count.has_value())
        return UsageProblem("give the particle's size as one of " + words.size + " (its effective diameter in nm) or " +
                            words.count + " (its atoms)" + (request.diameter ? ", not both" : ""));
    // Infinity would pass the comparison with 0, so finiteness is tested as well.
    if (request.diameter && !(std::isfinite(*request.diameter) && *request.diameter > 0))
        return UsageProblem(words.size + " must be an effective diameter above 0 nm, found " +
                            GeneralNumber(*request.diameter));
    // The lower bound is tested first, so the cast to unsigned never meets a negative count, which
    // would turn into a huge one.
    if (request.count && (*request.count < 1 || static_cast<unsigned long long>(*request.count) > MostParticleAtoms))
        return UsageProblem(words.count + " must be a whole number of atoms from 1 to " +
                            std::to_string(MostParticleAtoms) + ", found " + std::to_string(*request.count));
    return {};
}

// The amount comes as words because the callers know it differently: one has an estimate from the
// volume, the other only that the limit was passed.
Problem TooMany(const std::string& label, const std::string& about)
{
    return BadInputProblem(label + ": the particle would hold " + about + " atoms, and at most " +
                           std::to_string(MostParticleAtoms) + " are placed");
}

} // namespace

AtomStructureResult AtomStructureOf(const StructureFile& file, const StructureReader& reader,
                                    const SpaceGroupDatabase& database)
{
    StructureSource source = ResolveStructure(database, reader, file);
    if (!source.ok())
        return RefusedStructure(BadInputProblem(source.problem));
    if (file.sites.empty())
        return RefusedStructure(BadInputProblem(file.path + ": has no atom sites in block " + file.block));
    AtomStructureResult result;
    AtomStructure& structure = result.structure;
    structure.path = file.path;
    structure.origin = source.origin;
    structure.cell = source.cell;
    structure.sites = file.sites;
    const Mat33 edges = CellEdgeVectors(source.cell);
    // Relies on the resolved choice holding a space group: a crystal class alone has no
    // translations to place atoms with.
    structure.atoms = AtomsOfUnitCell(file.sites, source.choice.spaceGroup->operations, edges);
    // Worked out here once per structure; AtomsInCrystal takes it as the depth of the surface
    // layer.
    structure.nearest = ShortestAtomDistance(structure.atoms, edges);
    structure.warnings = std::move(source.warnings);
    if (std::optional<std::string> partial = PartialOccupancyWarning(file.sites))
        structure.warnings.push_back(*partial);
    return result;
}

// Both modules are opened before the file is read, so a missing module is reported ahead of
// anything wrong with the file.
AtomStructureResult ReadAtomStructure(const std::string& path, const std::string& block)
{
    if (path.empty())
        return RefusedStructure(FileProblem("an empty name names no file", ENOENT));
    const ModuleTable<StructureReader> reader = OpenStructureModule();
    if (!reader.table)
        return RefusedStructure(MissingModuleProblem(reader.error));
    const ModuleTable<SpaceGroupDatabase> database = OpenSpaceGroupModule();
    if (!database.table)
        return RefusedStructure(MissingModuleProblem(database.error));
    const StructureFile file = reader.table->readWithSites(path, block);
    // A failure with a system error number is reported as a file problem and keeps the number; one
    // without is bad input.
    if (!file.ok())
        return RefusedStructure(file.systemError != 0 ? FileProblem(file.Message(), file.systemError)
                                                      : BadInputProblem(file.Message()));
    return AtomStructureOf(file, *reader.table, *database.table);
}

ParticleResult AtomsInCrystal(const HeldCrystal& crystal, const AtomStructure& structure,
                              const ParticleRequest& request)
{
    if (Problem problem = RequestProblem(request); !problem.ok())
        return RefusedParticle(problem);
    const std::string label = crystal.Label();
    if (structure.atoms.empty())
        return RefusedParticle(BadInputProblem(structure.path + ": the structure has no atoms to place"));
    CellContents cell;
    cell.edges = ModelFrameEdges(structure.cell);
    for (const AtomSite& atom : structure.atoms)
        cell.fractional.push_back(atom.position);
    if (!request.centre.empty()) {
        const AtomSite* site = SiteNamed(structure.sites, request.centre);
        if (site == nullptr)
            return RefusedParticle(UsageProblem(request.words.centre + " names an atom site of " + structure.path +
                                                "; it has no site " + request.centre + ", its sites are " +
                                                SiteLabels(structure.sites)));
        // This is the position the file lists for the site, not one of the copies the space
        // group's operations make of it.
        cell.centre = site->position;
    }

    const CrystalModel& model = *crystal.model;
    // Only the volume is used from these measures, to tie the scale to a diameter or a count. A
    // crystal that cannot be measured is refused here, before any atom is placed.
    const MeasureResult measured = MeasureCrystal(model, FormsByDistanceAndColour(model));
    if (!measured.ok())
        return RefusedParticle(BadInputProblem(label + ": " + measured.problem + "; no atoms placed"));
    const double volume = measured.measures.volume;
    const ExactPlanes exact = ComputeExactPlanes(model);
    std::vector<HalfSpace> planes;
    // Faces count from 1, so entry 0 is passed over. A face with a zero normal is left out,
    // because n.x is 0 at every point and its plane separates nothing.
    for (int f = 1; f <= model.faceCount; ++f) {
        const ExactFace& face = exact.faces[static_cast<std::size_t>(f)];
        if (face.normal != Vec3{0, 0, 0})
            planes.push_back({face.normal, face.distance});
    }

    ParticleResult result;
    Particle& particle = result.particle;
    particle.warnings = structure.warnings;
    // A different shape of cell only warns: the faces' planes come from the crystal's own cell and
    // the atoms from the structure's, so the placing can still go on.
    if (!SameCellShape(model.cell, structure.cell))
        particle.warnings.push_back("the crystal's cell (" + CellText(model.cell) + ") is not of the shape of " +
                                    structure.path + "'s (" + CellText(structure.cell) +
                                    "): its faces keep their directions in the crystal's frame");
    // The sign of the determinant only tells the handedness of the edges; the volume is its
    // magnitude.
    const double cellVolume = std::fabs(Determinant(cell.edges));
    const double atomsPerVolume = static_cast<double>(structure.atoms.size()) / cellVolume;
    PlacedAtoms placed;
    if (request.diameter) {
        // A diameter of D nm is a radius of 5 D Angstrom. With D = 4 and a crystal of effective
        // radius 2, the scale is 20 / 2 = 10.
        particle.scale = 5 * *request.diameter / EffectiveRadius(volume);
        const double expected = atomsPerVolume * volume * std::pow(particle.scale, 3);
        // The estimate is atoms per volume times the scaled volume, and the true count differs
        // from it near the faces. Requests over twice the limit are refused without placing
        // anything; closer ones go on to the placing, which is given the limit itself.
        if (expected > 2.0 * MostParticleAtoms)
            return RefusedParticle(TooMany(label, "about " + GeneralNumber(expected, 3)));
        placed = AtomsInsideShape(planes, particle.scale, cell, MostParticleAtoms);
    } else {
        // With every offset above 0, a larger scale moves every plane outwards, so atoms that are
        // inside stay inside and the count never falls. The bisection depends on that; with an
        // offset of 0 or below, a plane would stand still or cut in further as the scale grows.
        for (std::size_t i = 0; i < planes.size(); ++i)
            if (!(planes[i].offset > 0))
                return RefusedParticle(BadInputProblem(
                    label + ": a count of atoms needs the crystal's centre inside every face, and a face lies at "
                            "central distance " +
                    GeneralNumber(planes[i].offset) + "; give " + request.words.size + " instead"));
        const std::size_t count = static_cast<std::size_t>(*request.count);
        // Solves count = atomsPerVolume * volume * s^3 for s as a starting point. At 0.05 atoms
        // per cubic Angstrom and a volume of 8, 400 atoms give cbrt(400 / 0.4) = 10.
        const double guess = std::cbrt(static_cast<double>(count) / (atomsPerVolume * volume));
        CountedScale reached = ScaleReachingCount(planes, count, cell, MostParticleAtoms, guess);
        particle.scale = reached.scale;
        placed = std::move(reached.atoms);
        if (!placed.tooMany)
            particle.notes.push_back("the smallest scale holding at least " + std::to_string(count) +
                                     " atoms, found by bisection: " + GeneralNumber(particle.scale, 10) +
                                     " Angstrom per unit of central distance, " +
                                     std::to_string(placed.atoms.size()) + " atoms");
    }
    // Serves both branches; the note on the bisection was held back above for this case.
    if (placed.tooMany)
        return RefusedParticle(TooMany(label, "more than " + std::to_string(MostParticleAtoms)));
    // Taken from the scale in both branches, since a request by count names no diameter. The
    // volume grows with the cube of the scale, and the division by 10 turns Angstrom into nm.
    particle.diameter = 2 * EffectiveRadius(volume * std::pow(particle.scale, 3)) / 10;
    particle.nearest = structure.nearest;

    AtomList& atoms = particle.atoms;
    atoms.cell = cell.edges;
    // Maps each atom of the unit cell to its element's place in atoms.elements, which lists
    // elements in order of first appearance: Na, Cl, Na gives the elements Na, Cl and the indices
    // 0, 1, 0.
    std::vector<std::uint32_t> elementOfAtom;
    for (const AtomSite& atom : structure.atoms) {
        auto found = std::find(atoms.elements.begin(), atoms.elements.end(), atom.element);
        // Inserting may move the vector's storage, so found is taken anew from the call before the
        // index is computed from it.
        if (found == atoms.elements.end())
            found = atoms.elements.insert(atoms.elements.end(), atom.element);
        elementOfAtom.push_back(static_cast<std::uint32_t>(found - atoms.elements.begin()));
    }
    // One entry per element in the same order, so an index from elementOfAtom serves both lists in
    // the loop below.
    for (const std::string& element : atoms.elements)
        particle.counts.emplace_back(element, 0);
    atoms.positions.reserve(placed.atoms.size());
    atoms.elementOf.reserve(placed.atoms.size());
    for (const PlacedAtom& atom : placed.atoms) {
        atoms.positions.push_back(atom.position);
        atoms.elementOf.push_back(elementOfAtom[atom.atom]);
        ++particle.counts[elementOfAtom[atom.atom]].second;
    }
    // Takes the planes and the scale the atoms were placed with, and the atoms in the order of
    // atoms.positions, so that each flag belongs to the atom of the same index.
    particle.surface = SurfaceAtoms(planes, particle.scale, placed.atoms, structure.nearest);
    particle.surfaceAtoms = static_cast<std::size_t>(std::count(particle.surface.begin(), particle.surface.end(), true));
    return result;
}

// Settles everything that can be refused before it writes: the kind, a clash with an input, then
// the encoding, which is done wholly in memory. Only a complete text reaches the output file.
Problem WriteParticle(const AtomList& atoms, const std::string& path, std::optional<AtomFileKind> kind,
                      std::span<const std::string> inputs)
{
    if (path.empty())
        return FileProblem("an empty name names no file", ENOENT);
    // A kind given by the caller wins over the path's ending, so a particle can be written as CIF
    // under any name.
    if (!kind)
        kind = AtomFileKindOfPath(path);
    if (!kind)
        return UsageProblem(path + ": the name's ending names no atom file; give .xyz (extended XYZ), .cif or .pdb");
    const std::string outputs[] = {path};
    if (Problem clash = SameFileProblem(inputs, outputs); !clash.ok())
        return clash;
    std::string problem;
    const std::string text = EncodeAtomFile(atoms, *kind, problem);
    if (!problem.empty())
        return BadInputProblem(path + ": " + problem + "; nothing written");
    if (std::string reason = WriteOutputFile(path, text); !reason.empty())
        return FileProblem(path + ": " + reason);
    return {};
}

} // namespace quanvex
