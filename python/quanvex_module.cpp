// The Python module quanvex: the program's crystals in a Python process.
//
//   import quanvex
//   quartz = quanvex.read("QUARTZ.IND")
//   quartz.measure()["volume"]; quartz.write("quartz.svg", labels=True)
//
// Python's values are turned into the typed requests of the crystal API
// (api/crystal_api.h) here, and its problems into Python exceptions:
// ValueError for bad input, OSError for files and missing modules, TypeError
// for values of the wrong type. The work itself runs with the interpreter's
// lock let go, truly in parallel on several threads.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <set>
#include <string>

#include "api/crystal_api.h"
#include "model/text_stream.h"
#include "view/standard_views.h"
#include "view/view.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace quanvex {
namespace {

// How the module's messages name what it is given.
SourceWords PythonWords()
{
    // These words go into each ReadRequest and WulffRequest built in this module, so a problem
    // found deep in the API is told in terms of Python arguments, such as forms=N. They are given
    // by position, so their order has to follow the fields of SourceWords.
    return {"forms", "forms=N", "centring", "block", "symmetry=SYMBOL (a class or a space group)", "given as symmetry"};
}

// The same words go to ReadTwinOperation, ReadComposition and CheckTwinRequest, so a mistake in a
// twin is worded alike whether it is found while one text is read or when the whole request is
// checked.
TwinWords PythonTwinWords()
{
    return {"a twin plane", "a twin axis", "composition", "a twin plane or a twin axis", "twin operation"};
}

// Turns a problem into a Python exception and never returns. It creates Python objects, so the
// caller must hold the interpreter's lock: the functions here leave their unlocked block first and
// look at the result afterwards.
[[noreturn]] void Raise(const Problem& problem)
{
    // The two kinds that become OSError. Any other kind reaching this function falls through to
    // ValueError, and that includes None, so callers test ok() before they call.
    if (problem.kind == ProblemKind::File || problem.kind == ProblemKind::MissingModule) {
        // OSError(errno, message) becomes FileNotFoundError and its kin; a
        // missing module is a missing file.
        const int number = problem.kind == ProblemKind::MissingModule ? ENOENT : problem.error;
        // Calling the exception type builds a real instance. With two arguments Python picks the
        // subclass from the number: ENOENT gives FileNotFoundError, EACCES gives PermissionError.
        // With 0 there is no system error to name, so the message stands alone and its text
        // carries no "[Errno 0]" in front.
        const py::object error = number != 0 ? py::reinterpret_borrow<py::object>(PyExc_OSError)(
                                                          number, problem.message)
                                                    : py::reinterpret_borrow<py::object>(PyExc_OSError)(problem.message);
        // The type is taken from the instance and not from PyExc_OSError, because the constructor
        // may have returned a subclass. The error indicator has to be set before error_already_set
        // is constructed, since that constructor fetches the pending error.
        PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
        throw py::error_already_set();
    }
    throw py::value_error(problem.message);
}

// Sends each line through Python's own warnings.warn, so the caller's filters decide what is
// shown. A filter set to "error" makes the call throw, which ends the loop at that line and leaves
// the function as a Python exception. The label, when there is one, goes in front as "label:
// line". Needs the interpreter's lock.
void Warn(const std::vector<std::string>& lines, const std::string& label)
{
    const py::object warn = py::module_::import("warnings").attr("warn");
    for (const std::string& line : lines)
        warn(label.empty() ? line : label + ": " + line, py::reinterpret_borrow<py::object>(PyExc_UserWarning), 2);
}

// The common end of the calls that make a crystal: raises the problem, or tells the warnings and
// hands the crystal on. It must run after the lock is held again, since both raising and warning
// use Python.
HeldCrystal Kept(HeldResult result)
{
    // The problem is tested first, so a failed call raises its one message and the warnings
    // gathered on the way are not told. Twinned uses the other order.
    if (!result.ok())
        Raise(result.problem);
    // Must come before the return, which moves the crystal and its warnings out of the result.
    Warn(result.crystal.warnings, result.crystal.Label());
    return std::move(result.crystal);
}

// A path as str or os.PathLike.
std::string PathText(const py::handle& path)
{
    // os.fspath returns a str unchanged, asks a path object for its __fspath__, and raises
    // TypeError itself for anything else. It also lets bytes through, which is why the result is
    // tested again.
    const py::object text = py::module_::import("os").attr("fspath")(path);
    if (!py::isinstance<py::str>(text))
        throw py::type_error("a path must be a str or an os.PathLike giving one, not bytes");
    return text.cast<std::string>();
}

// Tells a path from the other sources that habit() and wulff() take. It does not convert: an
// object whose __fspath__ gives bytes counts as a path here and is then refused by PathText. A
// plain bytes value is not a path here and goes on to the later cases.
bool IsPath(const py::handle& value)
{
    return py::isinstance<py::str>(value) || py::hasattr(value, "__fspath__");
}

// None and "" both come back as "", which the requests use for "not given". Any other type than
// str is refused instead of being turned into text, so a space group number has to be written '14'
// and not 14.
std::string OptionalText(const py::object& value, const char* name)
{
    if (value.is_none())
        return "";
    if (!py::isinstance<py::str>(value))
        throw py::type_error(std::string(name) + " must be a str");
    return value.cast<std::string>();
}

// Returns 0 for None alone; a given count is from 1 to 100, so a caller may read 0 as "not asked
// for". read() passes it on, habit() refuses it.
int FormCount(const py::object& forms)
{
    if (forms.is_none())
        return 0;
    // In Python bool is a subclass of int, so True would pass as 1 without the first test. A float
    // such as 5.0 is refused too.
    if (py::isinstance<py::bool_>(forms) || !py::isinstance<py::int_>(forms))
        throw py::type_error("forms must be a whole number");
    const long long count = forms.cast<long long>();
    if (count < 1 || count > 100)
        throw py::value_error("forms must be a whole number from 1 to 100, found " + std::to_string(count));
    return static_cast<int>(count);
}

// For a face predicted from the reflection 220, Reflection keeps the name (220) and Coprime writes
// (110).
FaceIndexing Indexing(bool faceIndices)
{
    return faceIndices ? FaceIndexing::Coprime : FaceIndexing::Reflection;
}

// Six numbers: a, b, c, alpha, beta, gamma.
std::array<double, 6> CellOf(const py::handle& value)
{
    // ensure() converts any array-like value to doubles in row order. When it cannot, it clears
    // Python's error and returns an empty handle, so the test below must look at that handle
    // before it asks for dimensions.
    const py::array_t<double, py::array::c_style | py::array::forcecast> numbers =
        py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(value);
    if (!numbers || numbers.ndim() != 1 || numbers.shape(0) != 6)
        throw py::value_error("a cell is six numbers: a, b, c, alpha, beta, gamma");
    std::array<double, 6> cell{};
    for (py::ssize_t i = 0; i < 6; ++i)
        cell[static_cast<std::size_t>(i)] = numbers.at(i);
    return cell;
}

// Rows of h, k, l, distance and, if given, the colour (10 when not).
std::vector<CrystalRow> RowsOf(const py::handle& value)
{
    // numpy's own asarray does the conversion here, so a list with rows of unequal length or with
    // text that is no number raises numpy's error, which says what is wrong, and not the general
    // message below.
    const py::object asArray = py::module_::import("numpy").attr("asarray")(value, "dtype"_a = "float64");
    const auto numbers = asArray.cast<py::array_t<double, py::array::c_style | py::array::forcecast>>();
    // The number of dimensions is tested first because shape(1) exists only from two on. An empty
    // list becomes a one-dimensional array and is refused here. An array of shape (0, 4) passes
    // and gives no rows, which is left to the construction to judge.
    if (numbers.ndim() != 2 || (numbers.shape(1) != 4 && numbers.shape(1) != 5))
        throw py::value_error("faces are rows of h, k, l, distance and, if wanted, a colour (an N x 4 or N x 5 "
                              "array)");
    std::vector<CrystalRow> rows;
    for (py::ssize_t r = 0; r < numbers.shape(0); ++r) {
        // The last place starts as colour 10 and is overwritten only when the array has five
        // columns. A row 1, 0, 0, 1.5 thus becomes 1, 0, 0, 1.5, 10.
        double row[5] = {0, 0, 0, 0, 10};
        for (py::ssize_t c = 0; c < numbers.shape(1); ++c) {
            row[c] = numbers.at(r, c);
            // Each value is tested as it is read, so the tests below work on finite numbers. Rows
            // are counted from 1 in the messages, as faces are elsewhere in the program.
            if (!std::isfinite(row[c]))
                throw py::value_error("face " + std::to_string(r + 1) + ": " + std::to_string(row[c]) +
                                      " is not a finite number");
        }
        if (row[0] == 0 && row[1] == 0 && row[2] == 0)
            throw py::value_error("face " + std::to_string(r + 1) + ": the indices 0 0 0 name no plane");
        // The floor comparison refuses fractions such as 3.5, and the bounds let 0 and 15
        // themselves through. The default 10 passes as well, so rows of four need no separate
        // case.
        if (row[4] != std::floor(row[4]) || row[4] < 0 || row[4] > 15)
            throw py::value_error("face " + std::to_string(r + 1) + ": a colour is a whole number from 0 to 15");
        // The checks above are done in double; the model's rows are kept in float.
        rows.push_back({static_cast<float>(row[0]), static_cast<float>(row[1]), static_cast<float>(row[2]),
                        static_cast<float>(row[3]), static_cast<float>(row[4])});
    }
    return rows;
}

// What a structure object (a pymatgen Structure, or any object with a
// lattice and a space group) says of itself. pymatgen is used only when the
// object is one of its structures: its symmetry operations, in the
// structure's own setting, then stand as a structure file's would.
StructureTexts StructureOf(const py::handle& structure)
{
    // Reads an object by its attributes in two steps: the cell first, which both kinds of object
    // give alike, then the symmetry, either as a list of operations or as a symbol with a number.
    // It works on Python objects throughout, so it runs with the interpreter's lock held and hands
    // back plain C++ values.
    StructureTexts texts;
    const py::object lattice = structure.attr("lattice");
    const py::tuple abc = py::tuple(lattice.attr("abc"));
    const py::tuple angles = py::tuple(lattice.attr("angles"));
    if (abc.size() != 3 || angles.size() != 3)
        throw py::value_error("a structure's lattice gives three lengths (abc) and three angles");
    // One pass fills both halves of the cell: for i = 1 the length b goes to place 1 and the angle
    // beta to place 4, which gives the order a, b, c, alpha, beta, gamma.
    for (std::size_t i = 0; i < 3; ++i) {
        texts.cell[i] = abc[i].cast<double>();
        texts.cell[i + 3] = angles[i].cast<double>();
    }
    texts.label = "structure";
    // Looking in sys.modules imports nothing. An object can be a pymatgen Structure only if its
    // class has been loaded already, so when the module is absent the question is settled without
    // the cost of importing it.
    const py::dict modules = py::module_::import("sys").attr("modules");
    bool fromOperations = false;
    if (modules.contains("pymatgen.core")) {
        const py::object core = modules["pymatgen.core"];
        if (py::hasattr(core, "Structure") && py::isinstance(structure, core.attr("Structure"))) {
            // This import happens only for an object that is a pymatgen Structure. The analyzer is
            // made with its default tolerances.
            const py::object analyzer =
                py::module_::import("pymatgen.symmetry.analyzer").attr("SpacegroupAnalyzer")(structure);
            // Each operation is kept as text of the form 'x, y, z', as a structure file lists
            // them. This keeps the setting the structure was given in; a symbol alone would stand
            // for that symbol's standard setting.
            for (const py::handle operation : analyzer.attr("get_symmetry_operations")())
                texts.symmetry.operations.push_back(operation.attr("as_xyz_string")().cast<std::string>());
            texts.symmetry.operationsTag = "pymatgen SpacegroupAnalyzer";
            fromOperations = true;
        }
    }
    // The path for any other object with a lattice. It needs a method get_space_group_info(), and
    // its absence is a TypeError, since the object is then of an unsuitable kind.
    if (!fromOperations) {
        if (!py::hasattr(structure, "get_space_group_info"))
            throw py::type_error("a structure needs get_space_group_info() or to be a pymatgen Structure");
        const py::tuple info = py::tuple(structure.attr("get_space_group_info")());
        if (info.size() != 2)
            throw py::value_error("get_space_group_info() gives (symbol, number)");
        // Both go through str(), so a number given as the int 225 becomes the text "225", as
        // StructureSymmetryTexts holds it.
        texts.symmetry.hermannMauguin = py::str(info[0]).cast<std::string>();
        texts.symmetry.number = py::str(info[1]).cast<std::string>();
    }
    return texts;
}

// Gives whole indices as int and others as float: 2.0 becomes 2 and 1.5 stays 1.5. The bound keeps
// the cast to long long within range. Infinity equals its own floor but fails the bound, and a NaN
// fails the comparison, so both stay float.
py::object Index(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e9)
        return py::int_(static_cast<long long>(value));
    return py::float_(value);
}

// Copies the model into Python objects. The model's tables count from 1 and Python's rows from 0,
// so each loop runs from 1 to the count inclusive and the shift by one is made at the point of
// writing.
py::dict Built(const HeldCrystal& crystal)
{
    const CrystalModel& model = *crystal.model;
    py::array_t<double> vertices({static_cast<py::ssize_t>(model.vertexCount), py::ssize_t{3}});
    auto v = vertices.mutable_unchecked<2>();
    // Vertex 1 of the table goes to row 0 and the last to row vertexCount - 1. Starting at 0 would
    // read the unused first place of the table.
    for (int i = 1; i <= model.vertexCount; ++i) {
        v(i - 1, 0) = model.vertexTable[i].x;
        v(i - 1, 1) = model.vertexTable[i].y;
        v(i - 1, 2) = model.vertexTable[i].z;
    }
    py::list faces;
    for (int f = 1; f <= model.faceCount; ++f) {
        const MillerFace& face = model.faceList[f];
        py::list corners;
        const CornerList& list = model.cornerLists[f];
        // The corner list counts from 1 itself, and the numbers in it are vertex numbers from 1.
        // Hence two separate shifts: the loop's range for the first, and the - 1 for the second,
        // so that corners 1, 4, 3 become rows 0, 3, 2 of 'vertices'.
        for (int c = 1; c <= list.count; ++c)
            corners.append(static_cast<int>(list.corner[c]) - 1);
        py::dict entry;
        entry["hkl"] = py::make_tuple(Index(face.h), Index(face.k), Index(face.l));
        entry["distance"] = static_cast<double>(face.distance);
        entry["colour"] = static_cast<int>(model.faceColour[f]);
        // Faces that are not present stay in the list, so that entry n of 'faces' remains face n +
        // 1 of the model and the numbering that a twin's facets use still fits.
        entry["present"] = static_cast<bool>(model.faceVisible[f]);
        entry["corners"] = corners;
        faces.append(entry);
    }
    py::dict built;
    built["vertices"] = vertices;
    built["faces"] = faces;
    return built;
}

// The line of measure --json, measured with the interpreter's lock let go.
template <typename Held>
std::string MeasuredLine(MeasureLine (*measure)(const Held&), const Held& held)
{
    // The line is declared outside the block so that it outlives the unlocked part. The type of
    // held follows from the function passed, which lets crystals and twins share this one path.
    MeasureLine line;
    {
        // While this object lives other Python threads may run, so nothing inside the braces may
        // touch a Python object or raise a Python exception. Its destructor takes the lock back,
        // also when an exception passes through, and only then is Raise allowed.
        py::gil_scoped_release unlocked;
        line = measure(held);
    }
    if (!line.problem.ok())
        Raise(line.problem);
    return line.json;
}

std::string MeasuredJson(const HeldCrystal& crystal) { return MeasuredLine(&MeasureHeld, crystal); }

// Three numbers, or a plane's four h, k, i, l, from a sequence of them.
ParsedIndices IndicesOfItems(const py::tuple& items, IndexKind kind)
{
    // A wrong number of items gives a default ParsedIndices instead of an exception, so that each
    // caller can word its own message with the argument's name.
    if (items.size() != 3 && items.size() != 4)
        return {};
    std::vector<double> numbers;
    // The conversion is that of Python's float(), so ints, floats and numpy numbers are all taken.
    // An item that float() refuses raises Python's own error from here. The rules for four indices
    // are then IndicesOf's to apply.
    for (const py::handle item : items)
        numbers.push_back(py::float_(py::reinterpret_borrow<py::object>(item)).cast<double>());
    return IndicesOf(numbers, kind);
}

// A rule of four indices broken, raised with the argument's name.
const std::array<double, 3>& Checked(const ParsedIndices& read, const char* name)
{
    // The returned reference points into read, so it is good only while the caller's ParsedIndices
    // lives. Triple and Indices both copy it into their return value before that ends.
    if (!read.problem.empty())
        throw py::value_error(std::string(name) + ": " + read.problem);
    return read.values;
}

// Three numbers from a str "1,0,-1" or a sequence of three; a plane's also four.
std::array<double, 3> Triple(const py::object& value, const char* name, IndexKind kind)
{
    // Text and sequence lead to the same ParsedIndices, so the rules below hold for both: "1,0,-1"
    // and (1, 0, -1) are judged alike. A value that is neither goes to tuple(), which raises
    // TypeError if it cannot be iterated.
    const ParsedIndices read = py::isinstance<py::str>(value) ? ParseIndices(value.cast<std::string>(), kind)
                                                              : IndicesOfItems(py::tuple(value), kind);
    // A value that was read but breaks the rule of four indices is told first, with the reason.
    // Otherwise it could fall under the general message below, which would not say what is wrong
    // with it.
    if (read.read && !read.problem.empty())
        return Checked(read, name);
    // Three zeros give no direction and no plane, so they are refused here, for the view options
    // along and front. Indices, used for twins, does not make this test.
    if (!read.read || read.values == std::array<double, 3>{})
        throw py::value_error(std::string(name) + " takes three numbers, not all 0, such as (1, 0, -1)" +
                              (kind == IndexKind::Plane ? ", or four of hexagonal axes, (h, k, i, l)" : ""));
    return read.values;
}

// Takes Python ints and floats and nothing that merely converts to one, so "2" is a TypeError.
// Bool is excluded by name because it is a subclass of int. NaN and infinity pass, so callers that
// cannot use them test for them.
double Number(const py::object& value, const char* name)
{
    if (py::isinstance<py::bool_>(value) || !(py::isinstance<py::int_>(value) || py::isinstance<py::float_>(value)))
        throw py::type_error(std::string(name) + " must be a number");
    return value.cast<double>();
}

// Returns at the first match and otherwise gathers the names as it goes, so by the time the loop
// ends the list for the message is complete. The comparison is exact, letters' case included; a
// caller that wants to ignore case lowers the text first.
void CheckMember(const std::string& value, const std::vector<std::string>& allowed, const char* name)
{
    std::string names;
    for (const std::string& each : allowed) {
        if (value == each)
            return;
        names += (names.empty() ? "" : ", ") + each;
    }
    throw py::value_error(std::string(name) + " takes one of " + names + ", found \"" + value + "\"");
}

// A value by its name in one of the API's tables.
template <typename Value>
Value Named(const py::object& item, std::span<const ValueName<Value>> names, const char* name)
{
    // The order matters: CheckMember raises for a name that is not in the table, so the lookup on
    // the last line finds an entry and may be dereferenced. Both steps have to use the same table
    // for this to hold.
    const std::string text = OptionalText(item, name);
    CheckMember(text, NamesOf(names), name);
    return *ValueNamed(names, text);
}

std::string Lowered(std::string text)
{
    // The step through unsigned char is needed because tolower is defined only for values of that
    // range and EOF; a plain char may be negative for letters outside ASCII.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The kinds' names as one list for a message, in the order of OutputKinds(). With twin set it
// leaves out those a twin cannot be written as.
std::string KindNames(bool twin)
{
    std::string names;
    for (const OutputKindEntry& entry : OutputKinds())
        if (entry.ofTwin || !twin)
            names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names;
}

// What write() asks for, of a crystal or a twin, and the settings file it names.
struct PythonOutput {
    // The request is what the API takes. The settings file is kept beside it because it is read
    // later, in Written, where it goes into the start-up settings and not into the request.
    OutputRequest request;
    std::string settingsFile;
};

// Turns the keyword arguments of write() into one request: first the path and kind, then each
// option in the order given, last the one rule that needs both. Everything of Python is converted
// and checked here, so that Written can work without the interpreter's lock.
PythonOutput OutputOf(const py::object& path, const py::object& kind, const py::kwargs& options, bool twin)
{
    PythonOutput asked;
    OutputRequest& output = asked.request;
    output.path = PathText(path);
    // A given kind wins over the name's ending, so a stereogram can go to a .svg file that would
    // otherwise be taken for an image. OptionalText also makes sure that kind is a str.
    const std::optional<OutputKind> found =
        kind.is_none() ? OutputKindOfPath(output.path) : OutputKindNamed(OptionalText(kind, "kind"));
    if (!found) {
        if (kind.is_none())
            throw py::value_error(output.path + ": the name's ending names no output; give kind= one of " +
                                  KindNames(twin));
        // The kind is known to be a str at this point, since OptionalText has refused other types
        // above, so the cast cannot fail for its type. The list given here is the full one, for
        // crystals and twins alike.
        throw py::value_error("kind takes one of " + KindNames(false) + ", found \"" + kind.cast<std::string>() + "\"");
    }
    output.kind = *found;
    ViewChoice& view = output.view;
    bool modelSize = false;
    for (const auto& [key, value] : options) {
        const std::string name = py::str(key);
        const py::object item = py::reinterpret_borrow<py::object>(value);
        // Every option handled in the chain below must also stand here, else it is refused before
        // its branch is reached. A name that stands here without a branch would be accepted and do
        // nothing.
        static const std::set<std::string> known = {
            "turn",  "along",      "front",      "clinographic", "mode",  "labels",     "perspective", "stereo",
            "size",  "background", "scale_bar",  "model_size",   "forms", "zones",      "net",         "projection",
            "colour", "title",     "paper",      "plain",        "settings"};
        // pybind11 gathers unknown names into the options without complaint, so this raises the
        // TypeError that Python itself raises for an ordinary function. It comes before the test
        // for None, so a misspelt name is refused even when its value is None.
        if (known.count(name) == 0)
            throw py::type_error("write() got an unexpected keyword argument '" + name + "'");
        // None means "not given" for each option, so a wrapper may pass its own defaults straight
        // through. The converters below need no case for it.
        if (item.is_none())
            continue;
        if (name == "turn") {
            const TurnSpecResult turns = ParseTurnSpec(OptionalText(item, "turn"));
            if (!turns.ok())
                throw py::value_error("turn: " + turns.problem);
            view.turns = turns.steps;
        } else if (name == "along") view.along = Triple(item, "along", IndexKind::Direction);
        else if (name == "front") view.front = Triple(item, "front", IndexKind::Plane);
        else if (name == "clinographic") view.clinographic = item.cast<bool>();
        else if (name == "mode") view.mode = Named(item, RenderModeNames(), "mode");
        else if (name == "labels") view.labels = item.cast<bool>();
        else if (name == "perspective") {
            const double factor = Number(item, "perspective");
            // The factor is tested after it is narrowed to float, the type it is kept in. A double
            // such as 1e-60 is above 0 but becomes 0 as a float, so testing the double would judge
            // another number than the one used.
            if (!std::isfinite(factor) || !PerspectiveFactorAccepted(static_cast<float>(factor)))
                throw py::value_error("perspective: the factor must be a number above 0, found " +
                                      py::str(item).cast<std::string>());
            view.perspective = static_cast<float>(factor);
        } else if (name == "stereo") view.stereo = item.cast<bool>();
        else if (name == "size") {
            // Only whole numbers: a float such as 800.0 is refused, and so is True, which would
            // otherwise count as the int 1.
            if (py::isinstance<py::bool_>(item) || !py::isinstance<py::int_>(item))
                throw py::type_error("size must be a whole number");
            const long long size = item.cast<long long>();
            // Both ends are allowed: 16 and 16384 pass, 15 and 16385 do not. The value is checked
            // as a long long, before it becomes the double the picture options hold.
            if (size < 16 || size > 16384)
                throw py::value_error("size must be from 16 to 16384, found " + std::to_string(size));
            output.picture.size = static_cast<double>(size);
        } else if (name == "background") output.picture.background = Named(item, BackgroundNames(), "background");
        else if (name == "scale_bar") output.picture.scaleBar = item.cast<bool>();
        else if (name == "model_size") {
            output.modelSize = Number(item, "model_size");
            // Written as "not above 0" and not as "0 or less", so that the comparison alone also
            // refuses a NaN; isfinite is what refuses infinity.
            if (!std::isfinite(output.modelSize) || !(output.modelSize > 0))
                throw py::value_error("model_size: the size must be a length above 0, found " +
                                      py::str(item).cast<std::string>());
            // Remembered and judged after the loop. The kind is known already, but this way the
            // wrong pairing is told only when all options have been read and found good in
            // themselves.
            modelSize = true;
        } else if (name == "forms") output.stereogram.forms = item.cast<bool>();
        else if (name == "zones") output.stereogram.zones = item.cast<bool>();
        else if (name == "net") {
            output.stereogram.netStep = Number(item, "net");
            // The negated form refuses a NaN too, since both comparisons are false for it. 1 and
            // 90 themselves are allowed.
            if (!(output.stereogram.netStep >= 1.0 && output.stereogram.netStep <= 90.0))
                throw py::value_error("net takes degrees from 1 to 90");
        } else if (name == "projection") output.stereogram.projection = Named(item, ProjectionNames(), "projection");
        else if (name == "colour") output.page.colour = item.cast<bool>();
        else if (name == "title") output.page.title = OptionalText(item, "title");
        else if (name == "paper") {
            // Lowered before it is compared, so 'A4' and 'Letter' are taken as 'a4' and 'letter'.
            // The lowered text is also what the request keeps.
            output.net.paper = Lowered(OptionalText(item, "paper"));
            CheckMember(output.net.paper, {"a4", "letter", "a3"}, "paper");
        } else if (name == "plain") output.net.plain = item.cast<bool>();
        else if (name == "settings") asked.settingsFile = PathText(item);
    }
    const OutputKind written = output.kind;
    // model_size is the one option tied to a kind at this place. For a net it is the folded
    // model's largest width, which is why the net stands beside the three model formats.
    if (modelSize && written != OutputKind::Stl && written != OutputKind::Obj && written != OutputKind::Glb &&
        written != OutputKind::Net)
        throw py::value_error("model_size goes with the kinds stl, obj, glb and net");
    return asked;
}

// Writes with the interpreter's lock let go; a settings file's problem is a warning.
template <typename Held>
void Written(std::vector<Problem> (*write)(const Held&, std::span<const OutputRequest>, const ViewerStartUp&),
             const Held& held, const PythonOutput& output)
{
    // Both results are declared outside the block, because warning and raising must wait until the
    // interpreter's lock is held again.
    std::string warning;
    std::vector<Problem> failed;
    {
        py::gil_scoped_release unlocked;
        // The program's defaults come first and a settings file is laid over them. Without one the
        // defaults stand: a quanvex.cfg in the working folder is not looked for by this function.
        ViewerStartUp startUp = DefaultViewerStartUp();
        // Reading the settings gives back a text and not a problem, so a line that could not be
        // read does not stop the output from being written. It is told afterwards as a warning
        // that begins with the settings file's name.
        if (!output.settingsFile.empty())
            warning = ReadViewerStartUp(startUp, output.settingsFile);
        // The API takes a run of outputs; the braces make a view of one, straight onto the
        // caller's request without copying it. The request must therefore live until the call
        // returns, which it does as part of the caller's argument.
        failed = write(held, {&output.request, 1}, startUp);
    }
    if (!warning.empty())
        Warn({warning}, output.settingsFile);
    // Only one output was asked for, so the first problem is the one to raise. The warning above
    // has been given by then, which helps when the settings are the cause.
    if (!failed.empty())
        Raise(failed.front());
}

// The options are read in full before Written is entered, as its argument, so a bad option raises
// before anything is written. The function passed decides whether a crystal or a twin is written.
void Write(const HeldCrystal& crystal, const py::object& path, const py::object& kind, const py::kwargs& options)
{
    Written(&WriteHeld, crystal, OutputOf(path, kind, options, false));
}

void WriteTwin(const HeldTwin& twin, const py::object& path, const py::object& kind, const py::kwargs& options)
{
    Written(&WriteHeldTwin, twin, OutputOf(path, kind, options, true));
}

// Three numbers (a plane's also four, h, k, i, l), exactly as given: the API says whether they suit.
std::array<double, 3> Indices(const py::handle& value, const char* name, IndexKind kind)
{
    // A str counts as a sequence in Python as well, so it would pass this test and be split into
    // characters. The callers that accept text take that case out beforehand.
    if (!py::isinstance<py::sequence>(value))
        throw py::type_error(std::string(name) + " takes three numbers or their text, such as \"1,1,1\"");
    const ParsedIndices read = IndicesOfItems(py::tuple(py::reinterpret_borrow<py::sequence>(value)), kind);
    // Only the shape of the value is judged here. Three zeros or fractions pass and are left to
    // the API, whose message can name the twin operation or the composition plane.
    if (!read.read)
        throw py::value_error(std::string(name) + " takes three numbers" +
                              (kind == IndexKind::Plane ? " (or four of hexagonal axes, h, k, i, l)" : ""));
    return Checked(read, name);
}

// A problem of the API's reading of a text, raised.
template <typename Read>
void Check(const Read& read)
{
    // Works for any result that carries a member problem with ok(), such as TwinOperationRead,
    // CompositionRead and TwinRequestResult. Needs the interpreter's lock, as Raise does.
    if (!read.problem.ok())
        Raise(read.problem);
}

// ("plane", (h, k, l)), ("axis", (u, v, w)) or ("axis", (u, v, w), degrees);
// the indices may be their text, "1,1,1" (an axis's also "0,0,1:120").
TwinOperation OperationOf(const py::handle& item)
{
    // Takes an operation apart in steps: the outer form, the word that names the element, the
    // indices as text or numbers, then the angle. Where the form is wrong the same sentence is
    // used for both the TypeError and the ValueError.
    const char* form = "a twin operation is (\"plane\", (h, k, l)), (\"axis\", (u, v, w)) or (\"axis\", (u, v, w), "
                       "degrees)";
    // A str is tested for by name because it is a sequence too: without this, "plane" alone would
    // be taken apart letter by letter.
    if (py::isinstance<py::str>(item) || !py::isinstance<py::sequence>(item))
        throw py::type_error(form);
    const py::sequence parts = py::reinterpret_borrow<py::sequence>(item);
    if (parts.size() < 2 || parts.size() > 3 || !py::isinstance<py::str>(parts[0]))
        throw py::value_error(form);
    const std::string element = parts[0].cast<std::string>();
    // Only "plane" and "axis" get past this, so the choice on the element two lines on needs to
    // compare with one of them only.
    CheckMember(element, {"plane", "axis"}, "a twin operation");
    TwinOperation operation;
    operation.element = element == "plane" ? TwinElement::Mirror : TwinElement::Axis;
    // With text the API reads the whole operation, and what it gives replaces the one begun here.
    // For an axis the text may bring its angle along: ("axis", "0,0,1:120") needs no third item.
    if (py::isinstance<py::str>(parts[1])) {
        const TwinOperationRead read = ReadTwinOperation({operation.element, parts[1].cast<std::string>()},
                                                         PythonTwinWords());
        Check(read);
        operation = read.operation;
    } else {
        // The element decides the kind of indices: four of them, h, k, i, l, make sense for a
        // plane, while an axis is a direction with three. The element's name is passed so that a
        // message begins with "plane:" or "axis:" words of the caller's own.
        operation.indices = Indices(parts[1], element.c_str(),
                                    operation.element == TwinElement::Mirror ? IndexKind::Plane : IndexKind::Direction);
    }
    // A third item is set last, so it replaces an angle that the text has brought: ("axis",
    // "0,0,1:120", 90) gives 90. A mirror has no angle, so for a plane any third item is refused,
    // whatever its value. The range of the angle is not tested here.
    if (parts.size() == 3) {
        if (operation.element == TwinElement::Mirror)
            throw py::value_error("a twin plane is a mirror and takes no angle");
        operation.angle = py::float_(parts[2]).cast<double>();
    }
    return operation;
}

// (h, k, l), ((h, k, l), distance) or "H,K,L[:D]".
std::optional<CompositionPlane> CompositionOf(const py::object& value)
{
    // None gives no plane, which makes a penetration twin; a plane makes a contact twin. An empty
    // optional keeps the two apart without a special set of indices.
    if (value.is_none())
        return std::nullopt;
    if (py::isinstance<py::str>(value)) {
        const CompositionRead read = ReadComposition(value.cast<std::string>(), PythonTwinWords());
        Check(read);
        return read.plane;
    }
    if (!py::isinstance<py::sequence>(value))
        throw py::type_error("composition is (h, k, l) or ((h, k, l), distance)");
    const py::sequence parts = py::reinterpret_borrow<py::sequence>(value);
    CompositionPlane plane;
    // The length tells the two forms apart, since indices are three or four and never two. ((1, 1,
    // 1), 0.5) has two parts, the plane and its distance; (1, 1, 1) has three and is taken whole,
    // and the distance keeps the value a new CompositionPlane has.
    if (parts.size() == 2) {
        plane.hkl = Indices(parts[0], "composition", IndexKind::Plane);
        plane.distance = py::float_(parts[1]).cast<double>();
    } else {
        plane.hkl = Indices(value, "composition", IndexKind::Plane);
    }
    return plane;
}

HeldTwin Twinned(const HeldCrystal& crystal, const py::args& operations, const py::object& composition)
{
    // Builds the request from the Python arguments, has the API check it as a whole, then joins
    // the individuals with the lock let go. The checks come before the costly part, and the Python
    // objects are read only while the lock is held.
    TwinRequest request;
    // The order of the arguments is kept, because each operation acts on the individual that the
    // one before made. Two turns of 120 degrees about one axis thus place individuals at 0, 120
    // and 240 degrees.
    for (const py::handle item : operations)
        request.operations.push_back(OperationOf(item));
    request.composition = CompositionOf(composition);
    const TwinRequestResult checked = CheckTwinRequest(request, PythonTwinWords());
    Check(checked);
    HeldTwinResult made;
    {
        py::gil_scoped_release unlocked;
        // The twin is made from the request that CheckTwinRequest gives back, not from the one
        // handed in. value_or only supplies an empty request if none came back, so that the access
        // cannot throw while the lock is let go.
        made = TwinOfHeld(crystal, checked.request.value_or(TwinRequest{}));
    }
    // Told before the problem is looked at, unlike in Kept, so the warnings gathered up to a
    // failure still reach the caller ahead of the exception.
    Warn(made.twin.warnings, "");
    if (!made.ok())
        Raise(made.problem);
    return std::move(made.twin);
}

py::tuple IndicesTuple(const std::array<double, 3>& hkl)
{
    return py::make_tuple(Index(hkl[0]), Index(hkl[1]), Index(hkl[2]));
}

// Matrices as a float array (N, 3, 3).
py::array_t<double> MatrixArray(const std::vector<Mat33>& matrices)
{
    // The array's shape follows from the count, so an empty list gives shape (0, 3, 3) and not an
    // error. Entry (n, r, c) is row r, column c of matrix n, so turns[n] @ x applies it to a
    // column vector.
    py::array_t<double> array({static_cast<py::ssize_t>(matrices.size()), py::ssize_t{3}, py::ssize_t{3}});
    auto a = array.mutable_unchecked<3>();
    for (std::size_t n = 0; n < matrices.size(); ++n)
        for (py::ssize_t r = 0; r < 3; ++r)
            for (py::ssize_t c = 0; c < 3; ++c)
                a(static_cast<py::ssize_t>(n), r, c) = matrices[n][static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    return array;
}

// The counterpart of Built for a joined solid. Here vertices and corners are counted from 0
// already and are copied without a shift; only the face numbers still count from 1, as the
// crystal's tables do.
py::dict BuiltTwin(const HeldTwin& twin)
{
    const TwinSolid& solid = *twin.solid;
    const CrystalModel& model = *twin.crystal.model;
    py::array_t<double> vertices({static_cast<py::ssize_t>(solid.surface.vertices.size()), py::ssize_t{3}});
    auto v = vertices.mutable_unchecked<2>();
    for (std::size_t i = 0; i < solid.surface.vertices.size(); ++i)
        for (py::ssize_t k = 0; k < 3; ++k)
            v(static_cast<py::ssize_t>(i), k) = solid.surface.vertices[i][static_cast<std::size_t>(k)];
    py::list facets;
    for (const SolidFace& facet : solid.surface.faces) {
        const int f = facet.face;
        // Face 0 is the composition plane.
        std::array<double, 3> hkl{};
        // A number within the crystal's list takes that face's indices. Face 0 takes the
        // composition plane's, and the zeros set above remain only if neither applies. The range
        // is tested before the list is read, so 0 never reaches its unused first place.
        if (f >= 1 && f <= model.faceCount)
            hkl = {model.faceList[f].h, model.faceList[f].k, model.faceList[f].l};
        else if (twin.request.composition)
            hkl = twin.request.composition->hkl;
        py::dict entry;
        // The individual and the face together say where a facet comes from: face 3 of individual
        // 1 is the image of the crystal's face 3 under turns[1]. The indices are those of the
        // crystal's own face, not of its image.
        entry["individual"] = facet.individual;
        entry["face"] = f;
        entry["hkl"] = IndicesTuple(hkl);
        entry["normal"] = py::make_tuple(facet.normal[0], facet.normal[1], facet.normal[2]);
        entry["corners"] = py::cast(std::vector<int>(facet.corners.begin(), facet.corners.end()));
        facets.append(entry);
    }
    py::dict built;
    built["vertices"] = vertices;
    built["facets"] = facets;
    built["turns"] = MatrixArray(solid.turns);
    // Worked out anew at each call of build() and not kept with the twin.
    built["symmetry"] = MatrixArray(SharedSymmetry(twin));
    return built;
}

std::string TwinMeasuredJson(const HeldTwin& twin) { return MeasuredLine(&MeasureHeldTwin, twin); }

py::tuple CellTuple(const Cell& cell)
{
    return py::make_tuple(static_cast<double>(cell.a), static_cast<double>(cell.b), static_cast<double>(cell.c),
                          static_cast<double>(cell.alpha), static_cast<double>(cell.beta),
                          static_cast<double>(cell.gamma));
}


// A crystal pickled: its bytes (api/crystal_state.h) back.
HeldCrystal FromState(const py::bytes& state)
{
    // Copies the bytes into a C++ string, zero bytes included, since the length comes from the
    // bytes object. A problem in the state is raised, but warnings are not told again as Kept
    // would: they were given when the crystal was first made.
    const std::string bytes = state;
    HeldResult back = CrystalFromState(bytes);
    if (!back.ok())
        Raise(back.problem);
    return std::move(back.crystal);
}

// A twin pickled: its crystal and its operations, joined again when unpickled.
py::tuple TwinState(const HeldTwin& held)
{
    // Only what the twin was made from is stored: the crystal's bytes, the operations and the
    // composition plane. The joined solid is left out and made again by TwinFromState, which reads
    // these three parts in this order.
    py::list operations;
    for (const TwinOperation& operation : held.request.operations) {
        const std::array<double, 3>& i = operation.indices;
        // The angle is stored for a mirror as well, so every entry has the same three parts. This
        // is not the form that OperationOf takes, which refuses a third item for a plane;
        // TwinFromState therefore takes the entries apart itself.
        operations.append(py::make_tuple(operation.element == TwinElement::Mirror ? "plane" : "axis",
                                         py::make_tuple(i[0], i[1], i[2]), operation.angle));
    }
    // Stored as ((h, k, l), distance) or None, two of the forms CompositionOf accepts, so the same
    // function can read it back. The distance is written out even when it was not given at first.
    py::object composition = py::none();
    if (const std::optional<CompositionPlane>& plane = held.request.composition)
        composition = py::make_tuple(py::make_tuple(plane->hkl[0], plane->hkl[1], plane->hkl[2]), plane->distance);
    return py::make_tuple(py::bytes(CrystalState(held.crystal)), operations, composition);
}

HeldTwin TwinFromState(const py::tuple& state)
{
    // The count is checked before the parts are taken, so a tuple of another length gives this
    // message and not an index error.
    if (state.size() != 3)
        throw py::value_error("no twin's state: a twin is pickled as its crystal, operations and composition");
    TwinRequest request;
    // Reverses the loop in TwinState entry by entry. The indices come back as the doubles that
    // were stored, and pushing them in the stored order keeps each operation acting on the right
    // individual.
    for (const py::handle item : py::list(state[1])) {
        const py::tuple operation = py::reinterpret_borrow<py::tuple>(item);
        TwinOperation made;
        made.element = operation[0].cast<std::string>() == "plane" ? TwinElement::Mirror : TwinElement::Axis;
        made.indices = Indices(operation[1], "a twin operation",
                               made.element == TwinElement::Mirror ? IndexKind::Plane : IndexKind::Direction);
        made.angle = operation[2].cast<double>();
        request.operations.push_back(made);
    }
    request.composition = CompositionOf(py::reinterpret_borrow<py::object>(state[2]));
    // The crystal is rebuilt first and with the lock held, since FromState reads a Python bytes
    // object and may raise. Only the joining below runs unlocked.
    const HeldCrystal crystal = FromState(py::reinterpret_borrow<py::bytes>(state[0]));
    HeldTwinResult made;
    {
        py::gil_scoped_release unlocked;
        made = TwinOfHeld(crystal, request);
    }
    if (!made.ok())
        Raise(made.problem);
    // Any warnings of the joining are left in the twin and not sent to Python again, so unpickling
    // a twin does not repeat what Crystal.twin() told.
    return std::move(made.twin);
}

// A family's indices as Python gives them: a tuple of three or four whole numbers.
std::vector<int> FamilyIndices(const py::handle& key)
{
    // Takes the key of an energy table, either as text such as "1,1,1" or as anything that can be
    // iterated. Both ways fill the same list of doubles, so one loop at the end checks them. The
    // number of indices in a sequence is not tested here.
    std::vector<double> numbers;
    // Text has to be handled first, since a str can be iterated too and would be taken letter by
    // letter.
    if (py::isinstance<py::str>(key)) {
        const std::string text = key.cast<std::string>();
        const std::optional<std::vector<double>> read = ParseNumberList(text, 4);
        if (!read)
            throw py::value_error("a family is written h,k,l (or h,k,i,l), found '" + text + "'");
        numbers = *read;
    } else {
        for (const py::handle item : py::iter(key))
            numbers.push_back(item.cast<double>());
    }
    std::vector<int> indices;
    for (double n : numbers) {
        // Comparing with the rounded value lets 2.0 pass as 2 and refuses 1.5. A NaN differs from
        // everything, itself included, so it is refused by the same test, and infinity by the
        // bound. What is left fits an int, so the cast below is exact.
        if (n != std::nearbyint(n) || std::fabs(n) > 999)
            throw py::value_error("a family's indices are whole numbers from -999 to 999");
        indices.push_back(static_cast<int>(n));
    }
    return indices;
}

// {(1, 0, 0): 1.2, ...}, or pairs ((1, 0, 0), 1.2).
std::vector<FamilyEnergy> FamiliesOf(const py::handle& energies)
{
    std::vector<FamilyEnergy> families;
    // A dict is turned into its pairs, after which both forms run through one loop. Pairs also
    // allow keys a dict cannot hold, such as lists, and the same family twice; whether that suits
    // is not judged here.
    const py::object pairs = py::isinstance<py::dict>(energies) ? energies.attr("items")()
                                                                : py::reinterpret_borrow<py::object>(energies);
    for (const py::handle pair : py::iter(pairs)) {
        const py::tuple both = py::tuple(py::reinterpret_borrow<py::object>(pair));
        if (both.size() != 2)
            throw py::value_error("energies are {(h, k, l): energy, ...} or pairs ((h, k, l), energy)");
        // The energy is passed on as given, with no test of its sign, because the same function
        // reads the interface, whose energy may be negative.
        families.push_back({FamilyIndices(both[0]), both[1].cast<double>()});
    }
    return families;
}

HeldCrystal Wulff(const py::object& source, const py::object& energies, const py::object& symmetry, double scale,
                  const py::object& interface, const py::object& block)
{
    // Collects everything into a WulffRequest while the lock is held, then builds the shape
    // without it. Exactly one of source, structure and cell is filled, according to what the
    // source turns out to be.
    WulffRequest request;
    request.words = PythonWords();
    request.symmetry = OptionalText(symmetry, "symmetry");
    request.block = OptionalText(block, "block");
    request.scale = scale;
    request.families = FamiliesOf(energies);
    if (!interface.is_none()) {
        // Wrapping the one pair in a tuple lets FamiliesOf read it by the same rules as the
        // energies. One pair in gives one family out or an exception, so front() has an element to
        // return.
        const std::vector<FamilyEnergy> plane = FamiliesOf(py::make_tuple(interface));
        request.interface = plane.front();
    }
    // The kinds are told apart by what the object offers, from the most particular to the most
    // general, and pymatgen need not be imported for it. Whatever fits none of them goes to
    // CellOf, whose message then asks for six numbers.
    if (IsPath(source)) {
        request.source = PathText(source);
    } else if (py::hasattr(source, "lattice") && py::hasattr(source, "sites")) {
        request.structure = StructureOf(source);   // a pymatgen Structure: its own symmetry
    } else if (py::hasattr(source, "abc") && py::hasattr(source, "angles")) {
        // A lattice brings lengths and angles but no symmetry, so only the cell is set. The
        // symmetry argument is then the only source of one; without it the lattice's own is used.
        const py::tuple abc = py::tuple(source.attr("abc"));
        const py::tuple angles = py::tuple(source.attr("angles"));
        if (abc.size() != 3 || angles.size() != 3)
            throw py::value_error("a lattice gives three lengths (abc) and three angles");
        request.cell = std::array<double, 6>{abc[0].cast<double>(),    abc[1].cast<double>(),
                                             abc[2].cast<double>(),    angles[0].cast<double>(),
                                             angles[1].cast<double>(), angles[2].cast<double>()};
    } else {
        request.cell = CellOf(source);
    }
    HeldResult made;
    {
        py::gil_scoped_release unlocked;
        made = WulffCrystal(request);
    }
    // Runs after the block has ended, as Kept warns and raises through Python.
    return Kept(std::move(made));
}


// ---- The atoms of a structure inside a crystal (api/atoms.h) ----

ParticleWords PythonParticleWords() { return {"size", "count", "centre"}; }

// The positions as a float array (N, 3), the cell as (3, 3).
py::array_t<double> PointArray(const std::vector<Vec3>& points)
{
    // Serves both the positions and the cell, whose three edges become the rows of a 3 x 3 array.
    // No points give shape (0, 3), so the columns can still be addressed.
    py::array_t<double> array({static_cast<py::ssize_t>(points.size()), py::ssize_t{3}});
    auto a = array.mutable_unchecked<2>();
    for (std::size_t n = 0; n < points.size(); ++n)
        for (py::ssize_t k = 0; k < 3; ++k)
            a(static_cast<py::ssize_t>(n), k) = points[n][static_cast<std::size_t>(k)];
    return array;
}

// Lays the particle out as a plain dict, which AtomListOf reads back. Atom n has its symbol, its
// position and its surface flag at the same place n of the three lists.
py::dict ParticleDict(const Particle& particle, const std::vector<std::string>& inputs)
{
    const AtomList& atoms = particle.atoms;
    py::list symbols;
    // elementOf holds for each atom a place in the short table elements. With elements Na, Cl and
    // elementOf 0, 1, 0 the symbols are Na, Cl, Na.
    for (std::uint32_t element : atoms.elementOf)
        symbols.append(py::str(atoms.elements[element]));
    py::array_t<bool> surface(static_cast<py::ssize_t>(particle.surface.size()));
    auto flags = surface.mutable_unchecked<1>();
    for (std::size_t n = 0; n < particle.surface.size(); ++n)
        flags(static_cast<py::ssize_t>(n)) = particle.surface[n];
    py::dict counts;
    for (const auto& [element, count] : particle.counts)
        counts[py::str(element)] = count;
    py::dict result;
    result["symbols"] = symbols;
    result["positions"] = PointArray(atoms.positions);
    result["counts"] = counts;
    result["surface"] = surface;
    result["cell"] = PointArray({atoms.cell.begin(), atoms.cell.end()});
    result["scale"] = particle.scale;
    result["diameter"] = particle.diameter;
    result["nearest"] = particle.nearest;
    result["notes"] = particle.notes;
    // The files the particle came from travel with it, so that WriteAtoms can hand them to
    // WriteParticle and a path that is one of them can be refused.
    result["inputs"] = inputs;
    return result;
}

py::dict CrystalAtoms(const HeldCrystal& crystal, const py::object& structure, const py::object& size,
                      const py::object& count, const py::object& centre, const py::object& block)
{
    ParticleRequest request;
    request.words = PythonParticleWords();
    // size and count are set only when given, so the request itself shows which was asked for.
    // That just one of them must be given is not tested in this function.
    if (!size.is_none())
        request.diameter = Number(size, "size");
    if (!count.is_none()) {
        if (py::isinstance<py::bool_>(count) || !py::isinstance<py::int_>(count))
            throw py::type_error("count must be a whole number");
        request.count = count.cast<long long>();
    }
    request.centre = OptionalText(centre, "centre");
    const std::string path = PathText(structure);
    const std::string blockName = OptionalText(block, "block");
    AtomStructureResult read;
    ParticleResult made;
    {
        py::gil_scoped_release unlocked;
        // Reading and cutting share one unlocked block, and the cutting starts only if the reading
        // went well. After a failed reading made is still as it was declared and says nothing of
        // its own.
        read = ReadAtomStructure(path, blockName);
        if (read.ok())
            made = AtomsInCrystal(crystal, read.structure, request);
    }
    // The reading is judged first, because only then does the second result mean anything. The
    // warnings are told last, under the structure file's path.
    if (!read.ok())
        Raise(read.problem);
    if (!made.ok())
        Raise(made.problem);
    Warn(made.particle.warnings, path);
    // The crystal's own file and the structure file, in that order. The first is "" for a crystal
    // that was made from numbers.
    return ParticleDict(made.particle, {crystal.file, path});
}

// What atoms() gave, back as the atoms to write.
AtomList AtomListOf(const py::dict& result)
{
    // Checks the dict as strictly as one built by hand needs, since a user may have changed it or
    // made it himself. All three keys are looked for first, so a missing one is named instead of
    // ending in a KeyError.
    for (const char* key : {"symbols", "positions", "cell"})
        if (!result.contains(key))
            throw py::value_error(std::string("the atoms need '") + key + "', as Crystal.atoms() gives them");
    AtomList atoms;
    // ensure() gives an empty handle for something that is no array of numbers, so the handle is
    // tested before its dimensions. Lists of lists are accepted as well as arrays, for the cell
    // too.
    const auto positions =
        py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(result["positions"]);
    const auto cell = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(result["cell"]);
    if (!positions || positions.ndim() != 2 || positions.shape(1) != 3)
        throw py::value_error("positions must be an N x 3 array");
    if (!cell || cell.ndim() != 2 || cell.shape(0) != 3 || cell.shape(1) != 3)
        throw py::value_error("cell must be a 3 x 3 array");
    const py::list symbols = py::list(result["symbols"]);
    // With the counts equal, the loop below may use one index for both the symbols and the
    // positions.
    if (static_cast<py::ssize_t>(symbols.size()) != positions.shape(0))
        throw py::value_error("there must be one symbol for each position");
    for (py::ssize_t r = 0; r < 3; ++r)
        for (py::ssize_t k = 0; k < 3; ++k)
            atoms.cell[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] = cell.at(r, k);
    for (py::ssize_t n = 0; n < positions.shape(0); ++n) {
        const std::string symbol = py::str(symbols[static_cast<std::size_t>(n)]);
        // Tests the form only: one or two characters, the first a letter. The size is tested
        // before the first character is read, so an empty symbol is refused without looking into
        // it.
        if (symbol.empty() || symbol.size() > 2 || !std::isalpha(static_cast<unsigned char>(symbol[0])))
            throw py::value_error("'" + symbol + "' is no element's symbol");
        auto found = std::find(atoms.elements.begin(), atoms.elements.end(), symbol);
        // Each symbol enters the table once, at its first appearance, and atoms refer to it by
        // place: O, H, H gives the table O, H and the places 0, 1, 1. insert() may move the
        // table's storage, so found must take the iterator it returns before the place is worked
        // out.
        if (found == atoms.elements.end())
            found = atoms.elements.insert(atoms.elements.end(), symbol);
        atoms.elementOf.push_back(static_cast<std::uint32_t>(found - atoms.elements.begin()));
        const Vec3 p = {positions.at(n, 0), positions.at(n, 1), positions.at(n, 2)};
        // Atoms are counted from 0 in this message, matching the row of the array given.
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            throw py::value_error("position " + std::to_string(n) + " is not finite");
        atoms.positions.push_back(p);
    }
    return atoms;
}

void WriteAtoms(const py::dict& result, const py::object& path, const py::object& kind)
{
    // The dict is checked and copied first, so bad atoms raise before the path is looked at or a
    // file is touched.
    const AtomList atoms = AtomListOf(result);
    const std::string target = PathText(path);
    // Left empty when no kind is given, in which case the name's ending decides in WriteParticle.
    // A given kind is checked by CheckMember, so after 'xyz' and 'cif' only 'pdb' remains for the
    // last branch.
    std::optional<AtomFileKind> chosen;
    if (!kind.is_none()) {
        const std::string name = OptionalText(kind, "kind");
        CheckMember(name, {"xyz", "cif", "pdb"}, "kind");
        chosen = name == "xyz" ? AtomFileKind::Xyz : name == "cif" ? AtomFileKind::Cif : AtomFileKind::Pdb;
    }
    std::vector<std::string> inputs;
    // A dict made by hand may lack this key; the list is then empty and no path is compared with
    // the target.
    if (result.contains("inputs"))
        for (const py::handle input : py::list(result["inputs"]))
            inputs.push_back(py::str(input));
    Problem written;
    {
        py::gil_scoped_release unlocked;
        // The atoms, the kind and the inputs are C++ values by now, so nothing here needs the
        // interpreter's lock.
        written = WriteParticle(atoms, target, chosen, inputs);
    }
    if (!written.ok())
        Raise(written);
}

py::object ToAse(const py::dict& result)
{
    py::module_ ase;
    // ASE is imported when it is asked for and not with the module, so the rest of the module
    // works without it. Any failure of the import, also one from within ASE, is replaced by a
    // single ImportError that says what is needed.
    try {
        ase = py::module_::import("ase");
    } catch (const py::error_already_set&) {
        PyErr_SetString(PyExc_ImportError, "quanvex.to_ase needs ASE, the Python package ase (Debian python3-ase), "
                                           "which cannot be imported");
        // The constructor takes over the error set just above, so the two statements must stay
        // together and in this order.
        throw py::error_already_set();
    }
    // Only the checks are wanted, so the atoms it returns are dropped. ASE is given the dict's own
    // entries, and a wrong one has been refused with this module's message before ASE sees it.
    AtomListOf(result);   // the checks write_atoms makes
    // pbc is False because a particle is finite; the cell is the structure's and does not enclose
    // the atoms or repeat them.
    return ase.attr("Atoms")("symbols"_a = result["symbols"], "positions"_a = result["positions"],
                             "cell"_a = result["cell"], "pbc"_a = false);
}

// ---- end of the atoms ----

} // namespace
} // namespace quanvex

using quanvex::HeldCrystal;
using quanvex::HeldTwin;

PYBIND11_MODULE(quanvex, module)
{
    using namespace quanvex;
    module.doc() =
        "QUANVEX in Python: crystal shapes from descriptions, shape files, CIF files, numbers or structures,\n"
        "built, measured and written by the same code as the quanvex program.\n\n"
        "    import quanvex\n"
        "    quartz = quanvex.read('QUARTZ.IND')\n"
        "    quartz.measure()['volume']          # as `quanvex measure --json`\n"
        "    quartz.write('quartz.svg', labels=True)   # as `quanvex build --image`\n\n"
        "Bad input raises ValueError, files that cannot be read or written OSError, each with the program's\n"
        "one-line message; warnings of the program are Python warnings (UserWarning).";

    // Declared first so that Crystal.twin's signature names it.
    py::class_<HeldTwin> twin(module, "Twin",
                              "A twin: a crystal and its images under twin operations joined into one solid, as\n"
                              "`quanvex build --twin-plane/--twin-axis [--composition]` joins them. Made by Crystal.twin().\n");

    py::class_<HeldCrystal>(module, "Crystal",
                            "A built crystal: its faces, corners and cell, as the program builds it.\n\n"
                            "Made by quanvex.read(), quanvex.habit(), Crystal.expand() or from numbers:\n\n"
                            "    quanvex.Crystal((5.64, 5.64, 5.64, 90, 90, 90),\n"
                            "                    [(1, 0, 0, 1.0), (-1, 0, 0, 1.0), ...])\n")
        .def(py::init([](const py::object& cell, const py::object& faces) {
                 // The cell and faces are turned into C++ values while the lock is held, and in
                 // this order, so a bad cell is told before a bad face. The construction then runs
                 // without the lock.
                 const std::array<double, 6> numbers = CellOf(cell);
                 const std::vector<CrystalRow> rows = RowsOf(faces);
                 HeldResult made;
                 {
                     py::gil_scoped_release unlocked;
                     made = CrystalFromRows(numbers, rows);
                 }
                 return Kept(std::move(made));
             }),
             "cell"_a, "faces"_a,
             "Crystal(cell, faces)\n\n"
             "cell: a, b, c (any length unit) and alpha, beta, gamma (degrees).\n"
             "faces: rows of h, k, l, central distance and, if wanted, a colour 0-15 (10 when left out):\n"
             "a list of tuples or an N x 4 or N x 5 array. Raises ValueError for a cell that makes no cell,\n"
             "no faces, numbers that are not finite, indices 0 0 0, or planes that enclose nothing.")
        .def(
            "expand",
            [](const HeldCrystal& crystal, const std::string& symbol) {
                HeldResult expanded;
                {
                    // The crystal and the symbol may be used unlocked: the crystal's Python object
                    // is kept alive by the call that is running, and the symbol has been converted
                    // to a C++ string.
                    py::gil_scoped_release unlocked;
                    expanded = ExpandHeldCrystal(crystal, symbol);
                }
                return Kept(std::move(expanded));
            },
            "symbol"_a,
            "expand(symbol) -> Crystal\n\n"
            "The crystal whose faces are the forms of this crystal's faces in a crystal class (m-3m, 2/m, 321,\n"
            "Oh, ...) or a space group (Ia-3d, P21/n, Hall:-P 2yn, 14, ...), as `quanvex build --class` or\n"
            "`--space-group` builds it. Raises ValueError for an unknown symbol (the message lists the classes).")
        .def("build", &Built,
             "build() -> dict\n\n"
             "The polyhedron: {'vertices': float array of shape (V, 3), 'faces': [{'hkl', 'distance', 'colour',\n"
             "'present', 'corners'}, ...]}. corners are row numbers of vertices (from 0) in outline order; a face\n"
             "that is not present has fewer than three or no area. Coordinates are the model's frame and\n"
             "length unit (a shape file's are magnified, as the file holds them).")
        .def(
            "measure", [](const HeldCrystal& crystal) { return py::module_::import("json").attr("loads")(MeasuredJson(crystal)); },
            "measure() -> dict\n\n"
            "Volume, surface area, sphericity, widths, per-face and per-form figures and edges: the same\n"
            "dictionary as one line of `quanvex measure --json` (its 'file' is the path read, '' for a crystal\n"
            "made from numbers). Raises ValueError for a crystal that does not close.")
        .def("measure_json", &MeasuredJson,
             "measure_json() -> str\n\n"
             "The line of `quanvex measure --json` for this crystal, byte for byte, without its line end.")
        .def("write", &Write, "path"_a, "kind"_a = py::none(),
             "write(path, kind=None, **options)\n\n"
             "Writes one output as `quanvex build` writes it. kind is found from the name's ending unless given:\n"
             "  image       .svg .pdf .png  the picture for reports (--image)\n"
             "  stl obj glb .stl .obj .glb  3D models (--stl, --obj with its .mtl, --glb)\n"
             "  page        .ps             the PostScript page (--ps)\n"
             "  shape       .shp            the shape file (--shp)\n"
             "  screen                      the viewer's picture area as PNG (--png)\n"
             "  stereogram                  the stereogram of the face poles, .svg .pdf .png (--stereogram)\n"
             "  net                         the paper net to cut, fold and glue, .pdf .svg (--net FILE)\n"
             "Options (as the command's): turn='y:30,x:10', along=(u, v, w), front=(h, k, l) or (h, k, i, l),\n"
             "clinographic=True, "
             "mode='outline'|'visible'|'shaded'|'colours', labels=True, perspective=F, stereo=True;\n"
             "size=PX, background='white'|'black'|'none', scale_bar=True (image, stereogram);\n"
             "model_size=L (models; for a net the folded model's largest width in mm, by default the largest\n"
             "that fits the page; the largest width is the largest distance between two corners, the crystal's\n"
             "extent in any direction, not along its axes); forms=True, zones=True, net=DEG (the Wulff net's step),\n"
             "projection='stereographic'|'equal-area' (stereogram); paper='a4'|'letter'|'a3', plain=True (net);\n"
             "colour=True, title='...' (page); settings='quanvex.cfg' applies a settings file\n"
             "as the program applies the one in its working folder (default: none, the program's defaults).\n"
             "A net's title line names the crystal by its file's name without folder and ending ('crystal'\n"
             "when made from numbers), as the program does.\n"
             "A net larger than the page as unfolded is cut into pieces that fit, on as many pages as it takes.\n"
             "path is taken with its letters as given (CUBE.stl is not cube.stl).\n"
             "Raises ValueError for bad options, a model or net of an open crystal, or a path that is the\n"
             "crystal's file or the settings file (through links too: nothing is written), OSError when the file\n"
             "cannot be written (a net piece larger than the page at model_size is one, its line naming the\n"
             "largest size that fits).")
        .def("twin", &Twinned, "composition"_a = py::none(),
             "twin(*operations, composition=None) -> Twin\n\n"
             "The twin of this crystal by the operations, in their order (each acts on the individual the one\n"
             "before made, so an axis of 120 degrees given twice makes a trilling), as `quanvex build` and\n"
             "`quanvex measure` make it with --twin-plane, --twin-axis and --composition. An operation is\n"
             "  ('plane', (h, k, l))             the mirror across the lattice plane (hkl)\n"
             "  ('axis', (u, v, w))              the half turn about the lattice direction [uvw]\n"
             "  ('axis', (u, v, w), degrees)     a turn of that angle, above 0 and below 360\n"
             "the indices three whole numbers or their text '1,1,1' (an axis also '0,0,1:120'); a plane's may\n"
             "be the four h, k, i, l of hexagonal axes, with i = -(h + k).\n"
             "composition: (h, k, l) or ((h, k, l), distance), or the text 'H,K,L[:D]', makes a contact twin\n"
             "of one operation: the crystal cut by the plane at that central distance (0 when not given), the\n"
             "twinned individual on its far side; without it the twin is a penetration twin.\n"
             "Raises ValueError with the program's line for indices that are not whole or all zero, an angle\n"
             "out of range, a composition plane that misses the crystal, an operation that maps the crystal\n"
             "onto itself or a crystal that does not close; a law the lattice does not allow is a UserWarning.")
        .def_property_readonly(
            "file", [](const HeldCrystal& crystal) { return crystal.file; },
            "The path the crystal was read from, as given; '' for a crystal made from numbers or a cell.")
        .def_property_readonly(
            "cell", [](const HeldCrystal& crystal) { return CellTuple(crystal.model->cell); },
            "(a, b, c, alpha, beta, gamma)")
        .def_property_readonly(
            "symmetry",
            [](const HeldCrystal& crystal) -> py::object {
                // An empty name is how the crystal says it has no symmetry; Python gets None,
                // which is easier to test for than an empty text.
                if (crystal.symmetryName.empty())
                    return py::none();
                return py::str(crystal.symmetryName);
            },
            "The class or space group the faces' forms come from, in the setting used: a structure file's\n"
            "('P 1 21/n 1 (No. 14)'), the short symbol of the setting asked for ('P2_1/n' for 'P21/n',\n"
            "'Fd-3m:2'), or the class ('m-3m'); None without one.")
        .def_property_readonly(
            "notes", [](const HeldCrystal& crystal) { return crystal.notes; },
            "What the program tells of a structure's source: the block read, where the symmetry came from.")
        .def_property_readonly(
            "counts",
            [](const HeldCrystal& crystal) {
                // The first number counts all faces in the list and the second only those with a
                // place on the surface, so they differ when a plane lies outside the crystal or
                // touches it without area.
                return py::make_tuple(static_cast<int>(crystal.model->faceCount), crystal.PresentFaces(),
                                      static_cast<int>(crystal.model->vertexCount));
            },
            "(faces, present faces, vertices), as `quanvex build` prints them.")
        .def(py::pickle(
            [](const HeldCrystal& crystal) { return py::bytes(CrystalState(crystal)); },
            [](const py::bytes& state) { return FromState(state); }))
        .def("__repr__", [](const HeldCrystal& crystal) {
            return "<quanvex.Crystal " + (crystal.file.empty() ? std::string("from numbers") : crystal.file) + ": " +
                   std::to_string(crystal.model->faceCount) + " faces, " +
                   std::to_string(crystal.PresentFaces()) + " present, " +
                   std::to_string(crystal.model->vertexCount) + " vertices>";
        });

    // The methods are added here and not where the class is declared, because by now both classes
    // are known to pybind11 and the signatures can name Crystal and Twin alike.
    twin.def("build", &BuiltTwin,
             "build() -> dict\n\n"
             "The joined solid: {'vertices': float array (V, 3), 'facets': [{'individual', 'face', 'hkl', 'normal',\n"
             "'corners'}, ...], 'turns': float array (N, 3, 3)}. A facet is the part of one individual's face\n"
             "outside the others: individual 0 is the crystal itself, face the number of the crystal's face\n"
             "(from 1, as in Crystal.build()'s list) whose image it lies on, or 0 for a contact twin's composition\n"
             "plane; hkl is that face's (or plane's) indices, normal the facet's outward unit normal, corners\n"
             "rows of vertices (from 0) counter-clockwise seen from outside. Each edge is shared by exactly two\n"
             "facets. turns[n] turns the crystal's frame into individual n's (the identity for 0). 'symmetry'\n"
             "(float array (M, 3, 3)) holds the operations of the crystal's class that every individual shares,\n"
             "g with turns[n]^T g turns[n] in the class for each n, as the stereogram draws them; empty when\n"
             "the crystal has no class. The frame is the crystal's (c along +z), in the description's length unit.")
        .def(
            "measure",
            [](const HeldTwin& held) { return py::module_::import("json").attr("loads")(TwinMeasuredJson(held)); },
            "measure() -> dict\n\n"
            "The whole line of `quanvex measure PATH --twin-... --json` as a dictionary: 'file' (the path read,\n"
            "'' for a crystal made from numbers) and 'twin', with individuals, contact, operations, volume,\n"
            "surface_area, individual_volumes, faces and edges (re-entrant ones marked). Individuals count\n"
            "from 0, faces from 1, face 0 being the composition plane.")
        .def("measure_json", &TwinMeasuredJson,
             "measure_json() -> str\n\n"
             "The line of `quanvex measure PATH --twin-... --json`, byte for byte, without its line end.")
        .def("write", &WriteTwin, "path"_a, "kind"_a = py::none(),
             "write(path, kind=None, **options)\n\n"
             "Writes one output of the twin as `quanvex build --twin-...` writes it:\n"
             "  image       .svg .pdf .png  the picture (--image)\n"
             "  stl obj glb .stl .obj .glb  3D models (--stl, --obj with its .mtl, --glb)\n"
             "  stereogram                  the poles of every individual, .svg .pdf .png (--stereogram)\n"
             "Options as Crystal.write()'s, but perspective and stereo, which are for one crystal.\n"
             "Raises ValueError for bad options, another kind or a path that is the crystal's file or the\n"
             "settings file, OSError when the file cannot be written.")
        .def_property_readonly(
            "crystal", [](const HeldTwin& held) { return held.crystal; }, "The crystal twinned: the individual 0.")
        .def_property_readonly(
            "file", [](const HeldTwin& held) { return held.crystal.file; },
            "The path the crystal was read from, as given; '' for a crystal made from numbers.")
        .def_property_readonly(
            "counts",
            [](const HeldTwin& held) {
                return py::make_tuple(held.solid->individuals.size(), held.solid->surface.faces.size(),
                                      held.solid->surface.vertices.size());
            },
            "(individuals, facets, corners), as `quanvex build --twin-...` prints them.")
        .def(py::pickle([](const HeldTwin& held) { return TwinState(held); },
                        [](const py::tuple& state) { return TwinFromState(state); }))
        .def("__repr__", [](const HeldTwin& held) {
            return "<quanvex.Twin of " + (held.crystal.file.empty() ? std::string("a crystal from numbers") : held.crystal.file) +
                   ": " + std::to_string(held.solid->individuals.size()) + " individuals, " +
                   std::to_string(held.solid->surface.faces.size()) + " facets, " +
                   std::to_string(held.solid->surface.vertices.size()) + " corners>";
        });

    module.def(
        "read",
        [](const py::object& path, const py::object& symmetry, const py::object& forms, const py::object& block,
           const py::object& centring, bool faceIndices) {
            // Each argument that may be None becomes "" or 0 in the request, which the API reads
            // as "not given". All of this uses Python objects and so comes before the lock is let
            // go.
            ReadRequest request;
            request.words = PythonWords();
            request.path = PathText(path);
            request.symmetry = OptionalText(symmetry, "symmetry");
            request.forms = FormCount(forms);
            request.block = OptionalText(block, "block");
            request.centring = OptionalText(centring, "centring");
            request.indexing = Indexing(faceIndices);
            HeldResult read;
            {
                py::gil_scoped_release unlocked;
                read = ReadHeldCrystal(request);
            }
            return Kept(std::move(read));
        },
        "path"_a, py::kw_only(), "symmetry"_a = py::none(), "forms"_a = py::none(), "block"_a = py::none(),
        "centring"_a = py::none(), "face_indices"_a = false,
        "read(path, *, symmetry=None, forms=None, block=None, centring=None, face_indices=False) -> Crystal\n\n"
        "Reads and builds a crystal description, a shape file (.shp) or a structure file (.cif, .mmcif, with\n"
        "forms) as `quanvex build PATH` does. symmetry: a class or space group whose forms the face lines\n"
        "stand for (--class/--space-group); forms: add the N forms the lattice predicts (--bfdh N);\n"
        "block: the data block of a structure file; centring: the lattice of a class's habit;\n"
        "face_indices: write the predicted faces by their coprime indices, (110) not (220) (--face-indices).\n"
        "Raises OSError (FileNotFoundError, ...) for a file that cannot be read, ValueError for one that\n"
        "cannot be built, with the program's message.");

    module.def(
        "habit",
        [](const py::object& source, const py::object& spaceGroup, const py::object& forms, const py::object& block,
           const py::object& centring, bool faceIndices) {
            const int count = FormCount(forms);
            // forms follows the optional space_group, so it needs a default in the signature
            // although a count is required. FormCount gives 0 for None alone, so this message
            // appears exactly when forms was left out.
            if (count == 0)
                throw py::value_error("habit() needs forms, the number of forms to predict (1 to 100)");
            const std::string symbol = OptionalText(spaceGroup, "space_group");
            HeldResult made;
            if (IsPath(source)) {
                // The fields are filled by position, so this list must keep the order of
                // ReadRequest. symbol, block and centring are all strings, and two of them
                // exchanged would still compile.
                ReadRequest request{PathText(source),    symbol,        count, OptionalText(block, "block"),
                                    OptionalText(centring, "centring"), PythonWords(), Indexing(faceIndices)};
                // Declared after the request, whose making needs Python, and gone at the end of
                // this branch. The lock is thus held again for Kept, which all three branches
                // share.
                py::gil_scoped_release unlocked;
                made = ReadHeldCrystal(request);
            } else if (py::hasattr(source, "lattice")) {
                // StructureOf works on the Python object and must be finished before the lock is
                // let go. Only its plain copy is used from there on.
                const StructureTexts structure = StructureOf(source);
                py::gil_scoped_release unlocked;
                made = HabitOfStructure(structure, symbol, count, Indexing(faceIndices));
            } else {
                // The last case: what is neither a path nor has a lattice must be six numbers, and
                // CellOf raises its message if it is not.
                const std::array<double, 6> cell = CellOf(source);
                const std::string lattice = OptionalText(centring, "centring");
                py::gil_scoped_release unlocked;
                made = HabitOfCell(cell, symbol, lattice, count, Indexing(faceIndices));
            }
            return Kept(std::move(made));
        },
        "source"_a, "space_group"_a = py::none(), "forms"_a = py::none(), py::kw_only(), "block"_a = py::none(),
        "centring"_a = py::none(), "face_indices"_a = false,
        "habit(source, space_group=None, forms=N, *, block=None, centring=None, face_indices=False) -> Crystal\n\n"
        "The habit of the N forms a lattice predicts (Bravais-Friedel, Donnay-Harker with a space group),\n"
        "as `quanvex build --bfdh N` builds it, its faces named by the reflection whose spacing placed\n"
        "them, {220} (face_indices=True: by their coprime indices, {110}, as --face-indices). source is one of:\n"
        "  a path to a structure file (CIF, mmCIF): its cell and symmetry (space_group overrides it);\n"
        "  a path to a crystal description, with space_group: its cell, its faces kept;\n"
        "  six numbers a, b, c, alpha, beta, gamma, with space_group (or a class with centring);\n"
        "  a structure object with .lattice.abc and .lattice.angles: a pymatgen Structure gives its\n"
        "  symmetry operations in its own setting; any other object get_space_group_info() -> (symbol,\n"
        "  number), the standard setting of that symbol. pymatgen is not needed otherwise.");

    module.def("wulff", &Wulff, "source"_a, "energies"_a, py::kw_only(), "symmetry"_a = py::none(), "scale"_a = 1.0,
               "interface"_a = py::none(), "block"_a = py::none(),
               "wulff(source, energies, *, symmetry=None, scale=1.0, interface=None, block=None) -> Crystal\n\n"
               "The equilibrium shape of surface energies, as `quanvex wulff` builds it: each family of faces,\n"
               "expanded by the symmetry, at a central distance of scale x its energy. Its measure() carries\n"
               "measure's numbers and 'wulff': each family's area and area_fraction, weighted_surface_energy,\n"
               "anisotropy, shape_factor, effective_radius, volume, surface_area, tot_corner_sites, tot_edges\n"
               "(pymatgen's WulffShape's definitions) and not_on_shape.\n"
               "  source: a path to a description or structure file (its cell and symmetry), six cell numbers,\n"
               "  a pymatgen Lattice (its lengths and angles) or a pymatgen Structure (its cell and symmetry).\n"
               "  energies: {(1, 0, 0): 1.2, (1, 1, 1): 0.9} (or pairs); four indices h, k, i, l on hexagonal axes.\n"
               "  symmetry: a class or space group; without it and without a structure's own, the lattice's\n"
               "  own symmetry (its holohedry), as WulffShape expands the families.\n"
               "  interface: ((h, k, l), energy) rests the particle on a substrate (Winterbottom); its energy is\n"
               "  the interface's minus the substrate's and may be negative; measure()['wulff']['interface'] gives\n"
               "  the contact area, the height and the free surface.\n"
               "Raises ValueError for energies that are not positive or leave the shape open (the message names\n"
               "the open direction), OSError for a file that cannot be read.");

    // ---- The atoms of a structure inside a crystal ----
    py::reinterpret_borrow<py::class_<HeldCrystal>>(module.attr("Crystal"))
        .def("atoms", &CrystalAtoms, "structure"_a, "size"_a = py::none(), "count"_a = py::none(),
             "centre"_a = py::none(), py::kw_only(), "block"_a = py::none(),
             "atoms(structure, size=None, count=None, centre=None, *, block=None) -> dict\n\n"
             "The atoms of a structure file (CIF, mmCIF: its atom sites and symmetry) inside this crystal,\n"
             "magnified about its centre: the particle a simulation starts from. Give one of\n"
             "  size   the particle's effective diameter in nm (of the sphere of its volume; the cell in Angstrom);\n"
             "  count  at least this many atoms: the smallest magnification holding them, found by bisection\n"
             "         (a shell of equivalent atoms comes in whole, so there may be more).\n"
             "centre: the label of an atom site the crystal's centre sits on (default: the cell's origin).\n"
             "An atom is kept when it lies inside every face's plane, to within 1e-9 of the size.\n"
             "Returns {'symbols': [str], 'positions': float array (N, 3) in Angstrom from the crystal's centre,\n"
             "'counts': {element: atoms}, 'surface': bool array (N,), the atoms nearer than one nearest-neighbour\n"
             "distance to a face's plane, 'cell': float array (3, 3), the structure's cell edges as rows in the\n"
             "positions' frame (the crystal's), 'scale' (Angstrom per unit of central distance), 'diameter' (nm),\n"
             "'nearest' (the nearest-neighbour distance, Angstrom), 'notes', 'inputs' (the files read)}.\n"
             "Raises ValueError for a file without atom sites, both or neither of size and count, a size not\n"
             "above 0, a count below 1 or above 10000000, an unknown centre, an open crystal or more than\n"
             "10000000 atoms; OSError for a file that cannot be read.");

    module.def("write_atoms", &WriteAtoms, "atoms"_a, "path"_a, "kind"_a = py::none(),
               "write_atoms(atoms, path, kind=None)\n\n"
               "Writes what Crystal.atoms() gave: kind 'xyz' (extended XYZ: Lattice of the structure's cell,\n"
               "pbc=\"F F F\"), 'cif' (P 1 in an orthogonal box 5 Angstrom beyond the farthest atom, rounded up to\n"
               "whole Angstrom; the positions shifted by half the box, which the file's comment gives) or 'pdb'\n"
               "(CRYST1 of the same box, HETATM records at the positions, 3 decimals), from the name's ending\n"
               "(.xyz .extxyz .cif .pdb .ent) when not given. Raises ValueError for a path that is one of the\n"
               "atoms' inputs or names no kind, OSError when it cannot be written.");

    module.def("to_ase", &ToAse, "atoms"_a,
               "to_ase(atoms) -> ase.Atoms\n\n"
               "What Crystal.atoms() gave as ASE's Atoms: the symbols, positions and cell, pbc False.\n"
               "Raises ImportError when ASE cannot be imported.");
    // ---- end of the atoms ----

    std::vector<std::string> kinds, twinKinds;
    // Built from the same table that KindNames uses for its messages, so a kind added there
    // appears in both places. Python receives lists copied from these vectors, and changing them
    // in Python has no effect on what write() accepts.
    for (const OutputKindEntry& entry : OutputKinds()) {
        kinds.emplace_back(entry.name);
        if (entry.ofTwin)
            twinKinds.emplace_back(entry.name);
    }
    module.attr("OUTPUT_KINDS") = kinds;
    module.attr("TWIN_OUTPUT_KINDS") = twinKinds;
}
