/*
 * Turns surface energies into a closed crystal and later measures it as a Wulff or Winterbottom
 * shape. The readers take option texts, a table or JSON and pass every index list through one
 * check, so they yield the same kind of families. The construction checks the request again,
 * settles the cell and then the symmetry, expands each family into face rows at scale times
 * energy, and adds the interface as a single last row. What it records beside the crystal, above
 * all the form of each face, is what the measuring step needs to find the interface again.
 */
#include "api/wulff.h"

#include <cerrno>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "analysis/exact_planes.h"
#include "analysis/measures_report.h"
#include "analysis/support_value.h"
#include "crystallography/form_expansion.h"
#include "crystallography/lattice_fit.h"
#include "crystallography/structure_file.h"
#include "crystallography/structure_symmetry.h"
#include "model/crystal_closure.h"
#include "model/text_stream.h"
#include "platform/system_error.h"

namespace quanvex {
namespace {

// The families' colours in turn: the light palette first, then the dark.
constexpr std::array<std::int16_t, 14> FamilyColours{10, 12, 9, 14, 11, 13, 2, 4, 1, 6, 3, 5, 7, 15};

// The largest whole index a description takes.
constexpr double LargestIndex = 999;

// Three or four whole indices from numbers; the problem, in the caller's words, otherwise.
std::optional<std::vector<int>> WholeIndices(const std::vector<double>& numbers, const std::string& where,
                                             std::string& problem)
{
    // IndicesOf judges the count and the consistency of the numbers; the checks after it add what
    // a family of faces needs: whole numbers, a limit on their size, and not all zero.
    const ParsedIndices parsed = IndicesOf(numbers, IndexKind::Plane);
    if (!parsed.read) {
        problem = where + ": give three indices h k l, or four h k i l";
        return std::nullopt;
    }
    if (!parsed.problem.empty()) {
        problem = where + ": " + parsed.problem;
        return std::nullopt;
    }
    std::vector<int> indices;
    for (double n : numbers) {
        // NaN differs from itself and so fails the first test; infinity equals its own rounding
        // but fails the second. The cast below therefore only sees whole values from -999 to 999.
        if (n != std::nearbyint(n) || std::fabs(n) > LargestIndex) {
            problem = where + ": indices are whole numbers from -999 to 999";
            return std::nullopt;
        }
        indices.push_back(static_cast<int>(n));
    }
    if (parsed.values == std::array<double, 3>{0, 0, 0}) {
        problem = where + ": (0 0 0) is no family of faces";
        return std::nullopt;
    }
    return indices;
}

// The (h k l) of indices as given: four are h k i l.
MillerIndex PlaneOf(const std::vector<int>& indices)
{
    // The last index is l in both notations, so back() serves three and four: {1, 0, -1, 2} gives
    // (1 0 2), and {1, 1, 1} gives (1 1 1). The list must hold at least three entries, which
    // WholeIndices ensures.
    return {indices[0], indices[1], indices.back()};
}

// The result carries the problem and no families, so families read before the bad one are dropped.
EnergiesResult Refusal(Problem problem)
{
    EnergiesResult result;
    result.problem = std::move(problem);
    return result;
}

EnergiesResult FromJson(const std::string& path, const std::string& text)
{
    // With exceptions switched off, a syntax error comes back as a discarded value instead of
    // being thrown, and is tested next.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded())
        return Refusal(BadInputProblem(path + ": not JSON that can be read"));
    EnergiesResult result;
    // Both JSON shapes end here, so they share the checks of indices and energy. On false the
    // problem is already in result and the caller only has to return it; families added earlier
    // stay in the list, so ok() must be asked before they are used.
    auto add = [&](const std::vector<double>& numbers, const nlohmann::ordered_json& energy, const std::string& where) {
        std::string problem;
        const std::optional<std::vector<int>> indices = WholeIndices(numbers, where, problem);
        if (!indices) {
            result.problem = BadInputProblem(problem);
            return false;
        }
        if (!energy.is_number()) {
            result.problem = BadInputProblem(where + ": the energy must be a number");
            return false;
        }
        result.families.push_back({*indices, energy.get<double>()});
        return true;
    };
    const std::string shapes = path + ": give {\"1,0,0\": 1.2, ...} or [{\"hkl\": [1, 0, 0], \"energy\": 1.2}, ...]";
    if (json.is_object()) {
        for (const auto& [key, energy] : json.items()) {
            const std::optional<std::vector<double>> numbers = ParseNumberList(key, 4);
            if (!numbers) {
                result.problem = BadInputProblem(path + ": \"" + key + "\" are not indices h,k,l");
                return result;
            }
            if (!add(*numbers, energy, path + ": \"" + key + "\""))
                return result;
        }
    } else if (json.is_array()) {
        for (std::size_t i = 0; i < json.size(); ++i) {
            const nlohmann::ordered_json& entry = json[i];
            // Entries are counted from 1 in messages: the first element of the array is "entry 1".
            const std::string where = path + ": entry " + std::to_string(i + 1);
            // The order of these tests matters: a key may be looked up only in an object, and
            // indexing a const JSON object with a key it lacks is undefined, so contains() comes
            // before entry["hkl"].
            if (!entry.is_object() || !entry.contains("hkl") || !entry["hkl"].is_array() || !entry.contains("energy")) {
                result.problem = BadInputProblem(where + " has no \"hkl\" list and \"energy\"");
                return result;
            }
            std::vector<double> numbers;
            for (const nlohmann::ordered_json& n : entry["hkl"]) {
                if (!n.is_number()) {
                    result.problem = BadInputProblem(where + ": indices are numbers");
                    return result;
                }
                numbers.push_back(n.get<double>());
            }
            if (!add(numbers, entry["energy"], where))
                return result;
        }
    } else {
        return Refusal(BadInputProblem(shapes));
    }
    // An empty object or array passes through the loops without a problem, so it is refused here.
    if (result.families.empty() && result.ok())
        result.problem = BadInputProblem(path + ": no energies in it");
    return result;
}

EnergiesResult FromTable(const std::string& path, const std::string& text)
{
    EnergiesResult result;
    std::istringstream lines(text);
    std::string line;
    // The count goes up for blank and comment lines too, since continue still runs the increment;
    // the number in a message is thus the line's place in the file.
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const std::size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        // Splitting at white space also drops the carriage return of a CRLF line, which is still
        // there because the file is read in binary mode.
        std::vector<std::string> words;
        std::istringstream split(line);
        for (std::string word; split >> word;)
            words.push_back(word);
        if (words.empty())
            continue;
        const std::string where = path + ":" + std::to_string(number);
        std::vector<double> numbers;
        for (const std::string& word : words) {
            const std::optional<double> value = ParseFiniteDouble(word);
            if (!value)
                return Refusal(BadInputProblem(where + ": \"" + word + "\" is not a number"));
            numbers.push_back(*value);
        }
        // The energy is always the last number, so the count alone tells the notations apart: "1 0
        // 0 1.2" has four numbers, "1 0 -1 0 1.2" has five.
        if (numbers.size() != 4 && numbers.size() != 5)
            return Refusal(BadInputProblem(where + ": give h k l energy (or h k i l energy)"));
        // The energy has to come off the list before WholeIndices sees it, or it would be taken
        // for an index.
        const double energy = numbers.back();
        numbers.pop_back();
        std::string problem;
        const std::optional<std::vector<int>> indices = WholeIndices(numbers, where, problem);
        if (!indices)
            return Refusal(BadInputProblem(problem));
        result.families.push_back({*indices, energy});
    }
    if (result.families.empty())
        result.problem = BadInputProblem(path + ": no energies in it");
    return result;
}

HeldResult Refused(Problem problem)
{
    HeldResult result;
    result.problem = std::move(problem);
    return result;
}

// The interface's problem with its energy, or "".
std::string EnergyProblem(const FamilyEnergy& family, bool interface)
{
    // This comes first so that an infinite energy, which is greater than zero, is refused as well.
    // An interface energy has no sign check: zero or a negative value is a legal position of the
    // substrate's plane.
    if (!std::isfinite(family.energy))
        return "the energy of " + IndicesText(family.indices) + " must be a number";
    if (!interface && !(family.energy > 0))
        return "the family " + IndicesText(family.indices) + " has the energy " + GeneralNumber(family.energy, 6) +
               ": surface energies must be positive";
    return "";
}

std::string IndicesProblem(const std::vector<int>& indices)
{
    // A request can be filled in without the readers, so its indices go through WholeIndices once
    // more, as doubles; only the problem is kept, and it is empty when they pass.
    std::vector<double> numbers(indices.begin(), indices.end());
    std::string problem;
    WholeIndices(numbers, IndicesText(indices), problem);
    return problem;
}

} // namespace

EnergiesResult ReadEnergyTexts(std::span<const std::string> texts, const std::string& option)
{
    EnergiesResult result;
    for (const std::string& text : texts) {
        // The whole option text goes into the messages, so that one bad text among several can be
        // recognised.
        const std::string where = option + " " + text;
        // The first "=" divides the text: "1,1,1=0.9" gives the index list "1,1,1" and the energy
        // "0.9". No texts at all is no problem here; WulffCrystal refuses the empty list.
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos)
            return Refusal(UsageProblem(option + " takes H,K,L=ENERGY (or H,K,I,L=ENERGY), found " + text));
        const std::optional<std::vector<double>> numbers =
            ParseNumberList(std::string_view(text).substr(0, equals), 4);
        if (!numbers)
            return Refusal(UsageProblem(option + " takes H,K,L=ENERGY (or H,K,I,L=ENERGY), found " + text));
        std::string problem;
        const std::optional<std::vector<int>> indices = WholeIndices(*numbers, where, problem);
        if (!indices)
            return Refusal(UsageProblem(problem));
        const std::optional<double> energy = ParseFiniteDouble(std::string_view(text).substr(equals + 1));
        if (!energy)
            return Refusal(UsageProblem(where + ": the energy must be a number"));
        result.families.push_back({*indices, *energy});
    }
    return result;
}

EnergiesResult ReadEnergyFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Refusal(FileProblem(path + ": " + SystemErrorText(errno), errno));
    std::ostringstream whole;
    // An empty file inserts no characters and only sets the fail state of whole; its text is then
    // empty and FromTable reports that it has no energies.
    whole << in.rdbuf();
    if (in.bad())
        return Refusal(FileProblem(path + ": could not be read", EIO));
    const std::string text = whole.str();
    // The first character that is not blank picks the format, not the file's name. A line of the
    // table starts with a number or "#", so a brace or bracket can only mean JSON.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && (text[first] == '{' || text[first] == '['))
        return FromJson(path, text);
    return FromTable(path, text);
}

HeldResult WulffCrystal(const WulffRequest& request)
{
    if (request.families.empty())
        return Refused(UsageProblem("a Wulff shape needs the surface energies of its families"));
    // Written as a negation so that NaN, for which every comparison is false, is refused too.
    if (!(request.scale > 0) || !std::isfinite(request.scale))
        return Refused(UsageProblem("the scale must be a positive number, found " + GeneralNumber(request.scale, 6)));
    for (const FamilyEnergy& family : request.families) {
        if (std::string problem = IndicesProblem(family.indices); !problem.empty())
            return Refused(BadInputProblem(problem));
        if (std::string problem = EnergyProblem(family, false); !problem.empty())
            return Refused(BadInputProblem(problem));
    }
    if (request.interface) {
        if (std::string problem = IndicesProblem(request.interface->indices); !problem.empty())
            return Refused(BadInputProblem(problem));
        if (std::string problem = EnergyProblem(*request.interface, true); !problem.empty())
            return Refused(BadInputProblem(problem));
    }

    // The cell and the symmetry.
    SymmetryLookup chosen;
    // The symbol is looked up before the cell because PrepareSource takes the outcome. With no
    // symbol, chosen.choice stays empty and the source's or the lattice's symmetry applies.
    if (!request.symmetry.empty()) {
        chosen = LookUpSymbol(request.symmetry);
        if (!chosen.problem.ok())
            return Refused(chosen.problem);
    }
    PreparedSource prepared;
    std::string label = "crystal";
    if (!request.source.empty()) {
        if (request.cell || request.structure)
            return Refused(UsageProblem("the cell comes from " + request.source + " or from the numbers, not both"));
        prepared = PrepareSource(request.source, chosen, {0, "", request.block, FaceIndexing::Reflection},
                                 request.words, SourceUse::Cell);
        if (!prepared.ok())
            return Refused(prepared.problem);
        label = request.source;
    } else if (request.structure) {
        prepared = CellAndSymmetryOf(*request.structure);
        if (!prepared.ok())
            return Refused(prepared.problem);
        label = request.structure->label;
        // A symmetry named in the request replaces the structure's own, together with its name and
        // the notes that came with it. It must still suit the cell's axes, so that is checked
        // again for the new class.
        if (chosen.choice) {
            prepared.choice = chosen.choice;
            prepared.symmetryName = SymmetryNameOf(*chosen.choice);
            prepared.notes.clear();
            if (const std::optional<std::string> problem =
                    AxesProblem(prepared.cell, chosen.choice->pointGroup, request.symmetry))
                return Refused(BadInputProblem(label + ": " + *problem));
        }
    } else if (request.cell) {
        // The six numbers go through text so that CellFromTexts judges them like a cell that was
        // read. Seventeen significant digits are enough to tell any double from its neighbours.
        // Entries 0 to 2 are the lengths and 3 to 5 the angles.
        std::array<std::string, 3> lengths, angles;
        for (std::size_t i = 0; i < 3; ++i) {
            lengths[i] = GeneralNumber((*request.cell)[i], 17);
            angles[i] = GeneralNumber((*request.cell)[i + 3], 17);
        }
        if (const std::string problem = CellFromTexts(lengths, angles, prepared.cell); !problem.empty())
            return Refused(BadInputProblem("the cell: " + problem));
        prepared.choice = chosen.choice;
        if (chosen.choice) {
            prepared.symmetryName = SymmetryNameOf(*chosen.choice);
            if (const std::optional<std::string> problem =
                    AxesProblem(prepared.cell, chosen.choice->pointGroup, request.symmetry))
                return Refused(BadInputProblem(*problem));
            if (const std::optional<std::string> warning = LatticeFitWarning(prepared.cell, chosen.choice->pointGroup))
                prepared.warnings.push_back(*warning);
        }
    } else {
        return Refused(UsageProblem("a Wulff shape needs a cell: a description, a structure file or the six cell numbers"));
    }
    auto source = std::make_shared<WulffSource>();
    source->scale = request.scale;
    // From here on a choice must exist, since the families are expanded in its point group.
    // Without one, the lattice's own symbol is looked up in the same way as a symbol from the
    // request.
    if (prepared.choice) {
        source->symmetryNote = "the families are expanded in " + prepared.choice->pointGroup.symbol;
    } else {
        const std::string own = HolohedryOf(prepared.cell);
        const SymmetryLookup lattice = LookUpSymbol(own);
        if (!lattice.problem.ok())
            return Refused(lattice.problem);
        prepared.choice = lattice.choice;
        prepared.symmetryName = own;
        source->symmetryNote = "the families are expanded in " + own + ", the symmetry of the lattice";
    }
    // A reference into prepared, taken only after the choice is final. The crystal gets its own
    // copy further down, so it does not depend on this local.
    const PointGroup& group = prepared.choice->pointGroup;

    // One form per family that brings faces of its own, then the interface.
    std::vector<CrystalRow> rows;
    // Faces are numbered from 1 while rows start at 0, so entry 0 is a filler. Every row added
    // below needs its entry here too: formOfFace stays one longer than rows.
    source->formOfFace.push_back(-1);
    int forms = 0;
    for (std::size_t f = 0; f < request.families.size(); ++f) {
        const FamilyEnergy& given = request.families[f];
        const std::vector<MillerIndex> faces = ExpandForm(group, PlaneOf(given.indices));
        // The growth of rows shows whether the family brought new faces. In m-3m, (1 0 0) adds six
        // rows as form 0, a following (-1 0 0) adds none and keeps form -1, and (1 1 1) then adds
        // eight as form 1. Colours go by the family's place in the request, so the second family
        // still uses up its colour, and the fifteenth starts again with the first.
        const std::size_t before = rows.size();
        AppendForm(rows, faces, static_cast<float>(request.scale * given.energy), FamilyColours[f % FamilyColours.size()]);
        WulffFamily family{given.indices, given.energy, -1};
        if (rows.size() > before) {
            family.form = forms++;
            source->formOfFace.insert(source->formOfFace.end(), rows.size() - before, family.form);
        }
        // Families without faces are listed as well, so the list keeps the order of the request.
        source->families.push_back(std::move(family));
        // Once there are more rows than a crystal holds, expanding further families cannot help,
        // so the loop stops.
        if (rows.size() > static_cast<std::size_t>(MaxFaces))
            break;
    }
    // The interface is one plane and is not expanded by symmetry. It comes after all the families,
    // so its form number is the count of the forms before it. A negative energy gives a negative
    // distance: -0.3 at scale 1 puts the plane beyond the centre, cutting away more than half of a
    // centred particle's height.
    if (request.interface) {
        const MillerIndex plane = PlaneOf(request.interface->indices);
        CrystalRow row;
        row.h = static_cast<float>(plane[0]);
        row.k = static_cast<float>(plane[1]);
        row.l = static_cast<float>(plane[2]);
        row.distance = static_cast<float>(request.scale * request.interface->energy);
        row.colour = 8;   // the substrate's grey
        rows.push_back(row);
        source->interfaceForm = forms;
        source->interfaceIndices = request.interface->indices;
        source->formOfFace.push_back(forms);
    }
    HeldResult result = CrystalOfCellAndRows(prepared.cell, rows, label);
    if (!result.ok())
        return result;
    // Openness is tested before the corners are counted, so that an open shape is reported with
    // the direction that lacks a face.
    if (const std::optional<std::string> open = OpenDirection(*result.crystal.model))
        return Refused(BadInputProblem("the energies leave the shape open towards " + *open +
                                       ": give a family whose normal points there"));
    // Family energies are positive, so the centre lies inside all of their planes and they cannot
    // exclude each other. A closed shape without corners can therefore only come from the
    // interface.
    if (result.crystal.model->vertexCount == 0)
        return Refused(BadInputProblem("the interface leaves no particle above the substrate: its energy is "
                                       "too low for these surface energies"));
    HeldCrystal& crystal = result.crystal;
    crystal.file = request.source;
    crystal.description = FormsDescriptionText(prepared.cell, rows);
    crystal.pointGroup = std::make_shared<const PointGroup>(group);
    crystal.symmetryName = prepared.symmetryName;
    crystal.notes = prepared.notes;
    crystal.notes.push_back(source->symmetryNote);
    // The warnings about the cell and symmetry go ahead of those the construction gave.
    crystal.warnings.insert(crystal.warnings.begin(), prepared.warnings.begin(), prepared.warnings.end());
    // The source is moved away here, so its symmetryNote has to be copied into the notes before
    // this.
    crystal.wulff = std::move(source);
    return result;
}

std::optional<WulffMeasures> MeasureHeldWulff(const HeldCrystal& crystal, const CrystalMeasures& measures)
{
    if (!crystal.wulff)
        return std::nullopt;
    const WulffSource& source = *crystal.wulff;
    InterfaceMeasures interface;
    // Without an interface the measures keep their defaults, and the form -1 passed on below says
    // that there is none.
    if (source.interfaceForm >= 0) {
        interface.indices = source.interfaceIndices;
        const ExactPlanes exact = ComputeExactPlanes(*crystal.model);
        std::vector<HalfSpace> sides;
        int interfaceFace = 0;
        double largest = 0;
        // The faces are walked from 1, in the numbering of formOfFace. The interface's own plane
        // is among the sides, and the largest distance is gathered as the size that SupportValue
        // is given.
        for (std::size_t f = 1; f < exact.faces.size(); ++f) {
            sides.push_back({exact.faces[f].normal, exact.faces[f].distance});
            largest = std::max(largest, std::fabs(exact.faces[f].distance));
            if (source.formOfFace[f] == source.interfaceForm)
                interfaceFace = static_cast<int>(f);
        }
        const ExactFace& plane = exact.faces[static_cast<std::size_t>(interfaceFace)];
        // The reach is how far the shape extends opposite to the interface's normal; added to the
        // plane's distance it gives the particle's height. For a cube with faces at 1 and an
        // interface (0 0 -1) at 0.4, the reach is 1 and the height 1.4. A negative distance is
        // subtracted in the same way: -0.3 leaves 0.7.
        const std::optional<double> reach = SupportValue(sides, Scaled(plane.normal, -1), largest);
        interface.height = reach ? plane.distance + *reach : 0;
    }
    return MeasureWulff(measures, source.families, source.interfaceForm, interface);
}

} // namespace quanvex
