/*
 * Flattens a held crystal into one byte string and rebuilds it. Nothing in the bytes names a
 * field, so the reading calls must follow the writing calls in the same order and with the same
 * widths; a change to one side needs the same change on the other and a new version number.
 * Reading never throws for short bytes: the reader remembers the first shortage, gives zeros and
 * empty texts from then on, and the final check refuses the lot. Counts that index fixed tables
 * are checked before they are used.
 */
#include "api/crystal_state.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace quanvex {
namespace {

constexpr std::string_view Tag = "QUANVEX crystal";
// The reader accepts exactly this number, so raise it whenever the order or width of anything
// written changes.
constexpr std::uint32_t Version = 1;

// Appends numbers and texts little-endian.
class Writer {
public:
    template <typename Number>
    void Put(Number value)
    {
        // A std::string passed as it is would choose this template over the string_view overload
        // and stop here, which is why callers wrap their texts in std::string_view.
        static_assert(std::is_arithmetic_v<Number>);
        using Bits = std::conditional_t<sizeof(Number) == 1, std::uint8_t,
                                        std::conditional_t<sizeof(Number) == 2, std::uint16_t,
                                                           std::conditional_t<sizeof(Number) == 4, std::uint32_t,
                                                                              std::uint64_t>>>;
        // The bit pattern is kept, not a rounded value, so a float comes back identical, negative
        // zero included: 1.0f is 0x3F800000 and goes out as 00 00 80 3F.
        const Bits bits = std::bit_cast<Bits>(value);
        // Shifting takes the low byte first on any machine; copying the memory would follow the
        // machine's own byte order.
        for (std::size_t i = 0; i < sizeof bits; ++i)
            bytes_.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
    void Put(std::string_view text)
    {
        // The length goes first, in 4 bytes, so a text may hold any byte, zeros too: "abc" takes 7
        // bytes.
        Put(static_cast<std::uint32_t>(text.size()));
        bytes_.append(text);
    }
    void Put(const std::vector<std::string>& texts)
    {
        Put(static_cast<std::uint32_t>(texts.size()));
        for (const std::string& text : texts)
            Put(std::string_view(text));
    }
    // Moves the bytes out, so it is the last call made on a writer.
    std::string Take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// Reads what Writer wrote; once anything is missing every later read gives
// nothing and ok() is false.
class Reader {
public:
    // Keeps a view, not a copy: the bytes must outlive the reader.
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    template <typename Number>
    Number Get()
    {
        using Bits = std::conditional_t<sizeof(Number) == 1, std::uint8_t,
                                        std::conditional_t<sizeof(Number) == 2, std::uint16_t,
                                                           std::conditional_t<sizeof(Number) == 4, std::uint32_t,
                                                                              std::uint64_t>>>;
        if (!Has(sizeof(Bits)))
            return Number{};
        Bits bits = 0;
        // The cast to unsigned char keeps a byte above 0x7F from being sign-extended over the
        // higher bytes already to be filled.
        for (std::size_t i = 0; i < sizeof bits; ++i)
            bits |= static_cast<Bits>(static_cast<Bits>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i));
        at_ += sizeof bits;
        return std::bit_cast<Number>(bits);
    }
    std::string Text()
    {
        // When the length itself is missing it reads as 0, and Has(0) still answers false because
        // the earlier failure is remembered.
        const std::uint32_t size = Get<std::uint32_t>();
        if (!Has(size))
            return {};
        std::string text(bytes_.substr(at_, size));
        at_ += size;
        return text;
    }
    std::vector<std::string> Texts()
    {
        const std::uint32_t count = Get<std::uint32_t>();
        std::vector<std::string> texts;
        // The count is not trusted to reserve memory. Each text needs at least its 4 length bytes,
        // so a count too large runs out of bytes and the loop ends at the first failed read.
        for (std::uint32_t i = 0; i < count && ok_; ++i)
            texts.push_back(Text());
        return texts;
    }
    // A count of items of at least itemSize bytes each that the rest can hold.
    std::uint32_t Count(std::size_t itemSize)
    {
        const std::uint32_t count = Get<std::uint32_t>();
        // Dividing avoids the overflow that count times itemSize could have. With 100 bytes left
        // and items of 36, 100 / 36 is 2, so a count of 3 is refused.
        if (ok_ && count > (bytes_.size() - at_) / itemSize)
            ok_ = false;
        return ok_ ? count : 0;
    }
    bool ok() const { return ok_; }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    bool Has(std::size_t size)
    {
        // at_ moves only after this check has passed, so it never exceeds the size and the
        // subtraction cannot wrap.
        if (ok_ && size > bytes_.size() - at_)
            ok_ = false;
        return ok_;
    }
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// Writes the cell, axes, texts, faces and vertices in the order GetModel reads them. Faces and
// vertices are numbered from 1, so slot 0 of each table is left out.
void PutModel(Writer& out, const CrystalModel& model)
{
    for (const float value : {model.cell.a, model.cell.b, model.cell.c, model.cell.alpha, model.cell.beta,
                              model.cell.gamma})
        out.Put(value);
    for (const Matrix3* axes : {&model.cellAxes, &model.reciprocalAxes})
        for (const auto& row : *axes)
            for (const float value : row)
                out.Put(value);
    out.Put(std::string_view(model.currentFileName));
    out.Put(std::string_view(model.cellLengthsText));
    out.Put(std::string_view(model.cellAnglesText));
    out.Put(static_cast<std::int32_t>(model.faceCount));
    for (int f = 1; f <= model.faceCount; ++f) {
        const MillerFace& face = model.faceList[f];
        const FacePlane& plane = model.planeList[f];
        for (const float value : {face.h, face.k, face.l, face.distance, plane.nx, plane.ny, plane.nz, plane.distance})
            out.Put(value);
        // Colour, corner count and corners go out at the width of their own fields, while GetModel
        // names 2, 1 and 2 bytes. Changing one of those field types changes the layout.
        out.Put(model.faceColour[f]);
        out.Put(static_cast<std::uint8_t>(model.faceVisible[f] ? 1 : 0));
        const CornerList& list = model.cornerLists[f];
        out.Put(list.count);
        // The slot after the last corner is stored as well: a face of 4 corners gives 5 numbers,
        // and a face of none still gives 1.
        for (int c = 1; c <= list.count + 1; ++c)
            out.Put(list.corner[c]);
    }
    out.Put(static_cast<std::int32_t>(model.vertexCount));
    for (int v = 1; v <= model.vertexCount; ++v)
        for (const float value : {model.vertexTable[v].x, model.vertexTable[v].y, model.vertexTable[v].z})
            out.Put(value);
}

// Fills a fresh model and returns false for bytes that cannot be one. The model may then be half
// filled, and the caller drops it.
bool GetModel(Reader& in, CrystalModel& model)
{
    for (float* value : {&model.cell.a, &model.cell.b, &model.cell.c, &model.cell.alpha, &model.cell.beta,
                         &model.cell.gamma})
        *value = in.Get<float>();
    for (Matrix3* axes : {&model.cellAxes, &model.reciprocalAxes})
        for (auto& row : *axes)
            for (float& value : row)
                value = in.Get<float>();
    model.currentFileName = in.Text();
    model.cellLengthsText = in.Text();
    model.cellAnglesText = in.Text();
    const std::int32_t faces = in.Get<std::int32_t>();
    // Checked before the count is narrowed to 16 bits and before it indexes the face tables.
    if (!in.ok() || faces < 0 || faces > MaxFaces)
        return false;
    model.faceCount = static_cast<std::int16_t>(faces);
    for (int f = 1; f <= faces && in.ok(); ++f) {
        MillerFace& face = model.faceList[f];
        FacePlane& plane = model.planeList[f];
        for (float* value : {&face.h, &face.k, &face.l, &face.distance, &plane.nx, &plane.ny, &plane.nz, &plane.distance})
            *value = in.Get<float>();
        model.faceColour[f] = in.Get<std::int16_t>();
        model.faceVisible[f] = in.Get<std::uint8_t>() != 0;
        CornerList& list = model.cornerLists[f];
        list.count = in.Get<std::uint8_t>();
        for (int c = 1; c <= list.count + 1; ++c)
            list.corner[c] = in.Get<std::uint16_t>();
    }
    const std::int32_t vertices = in.Get<std::int32_t>();
    if (!in.ok() || vertices < 0 || vertices > MaxVertices)
        return false;
    model.vertexCount = static_cast<std::int16_t>(vertices);
    // Needs no check on each pass: the count is bounded by MaxVertices, missing numbers read as 0,
    // and the return below tells the shortage.
    for (int v = 1; v <= vertices; ++v) {
        Vertex& vertex = model.vertexTable[v];
        vertex.x = in.Get<float>();
        vertex.y = in.Get<float>();
        vertex.z = in.Get<float>();
    }
    // Every corner a face names is a vertex of the crystal.
    for (int f = 1; f <= faces; ++f) {
        const CornerList& list = model.cornerLists[f];
        // The extra slot is checked only for a face that has corners: a count of 4 checks 5 slots,
        // while a count of 0 checks none, since its stored slot need not name a vertex.
        for (int c = 1; c <= list.count + (list.count > 0 ? 1 : 0); ++c)
            if (list.corner[c] < 1 || list.corner[c] > vertices)
                return false;
    }
    return in.ok();
}

} // namespace

// The crystal must have a model, which is dereferenced without a check; a missing point group is
// allowed and is marked by a 0 byte.
std::string CrystalState(const HeldCrystal& crystal)
{
    Writer out;
    out.Put(Tag);
    out.Put(Version);
    out.Put(std::string_view(crystal.file));
    out.Put(std::string_view(crystal.description));
    out.Put(static_cast<std::uint8_t>(crystal.magnified ? 1 : 0));
    out.Put(std::string_view(crystal.symmetryName));
    out.Put(crystal.notes);
    out.Put(crystal.warnings);
    const PointGroup* group = crystal.pointGroup.get();
    out.Put(static_cast<std::uint8_t>(group != nullptr ? 1 : 0));
    if (group != nullptr) {
        out.Put(std::string_view(group->symbol));
        out.Put(std::string_view(group->schoenflies));
        out.Put(static_cast<std::int32_t>(group->system));
        out.Put(static_cast<std::uint32_t>(group->rotations.size()));
        for (const IntMatrix3& rotation : group->rotations)
            for (const auto& row : rotation)
                for (const int value : row)
                    out.Put(static_cast<std::int32_t>(value));
    }
    PutModel(out, *crystal.model);
    return out.Take();
}

HeldResult CrystalFromState(std::string_view bytes)
{
    HeldResult result;
    // Clears what was read so far, so a result with a problem never carries half a crystal.
    const auto refuse = [&result](const std::string& why) {
        result.problem = UsageProblem("no crystal's state: " + why);
        result.crystal = HeldCrystal{};
        return result;
    };
    Reader in(bytes);
    // Empty or very short bytes end here too, because their text reads as "".
    if (in.Text() != Tag)
        return refuse("it does not begin with the crystal's tag");
    if (const std::uint32_t version = in.Get<std::uint32_t>(); version != Version)
        return refuse("version " + std::to_string(version) + ", and this program reads version " +
                      std::to_string(Version));
    HeldCrystal& crystal = result.crystal;
    crystal.file = in.Text();
    crystal.description = in.Text();
    crystal.magnified = in.Get<std::uint8_t>() != 0;
    crystal.symmetryName = in.Text();
    crystal.notes = in.Texts();
    crystal.warnings = in.Texts();
    if (in.Get<std::uint8_t>() != 0) {
        auto group = std::make_shared<PointGroup>();
        group->symbol = in.Text();
        group->schoenflies = in.Text();
        const std::int32_t system = in.Get<std::int32_t>();
        // Checked as a number before the cast, taking Triclinic as the lowest value and Cubic as
        // the highest.
        if (system < static_cast<std::int32_t>(CrystalSystem::Triclinic) ||
            system > static_cast<std::int32_t>(CrystalSystem::Cubic))
            return refuse("a crystal system it does not know");
        group->system = static_cast<CrystalSystem>(system);
        // A rotation takes nine 4-byte numbers, 36 bytes, so the count is limited by the bytes
        // left before the loop starts.
        const std::uint32_t rotations = in.Count(9 * sizeof(std::int32_t));
        for (std::uint32_t r = 0; r < rotations; ++r) {
            IntMatrix3 rotation{};
            for (auto& row : rotation)
                for (int& value : row)
                    value = in.Get<std::int32_t>();
            group->rotations.push_back(rotation);
        }
        crystal.pointGroup = std::move(group);
    }
    auto model = std::make_shared<CrystalModel>();
    // Shortages in the fields read earlier surface here as well, since the reader stays failed.
    // Bytes left over after the model are refused too.
    if (!GetModel(in, *model) || !in.AtEnd())
        return refuse("it is cut short or holds what no crystal does");
    crystal.model = std::move(model);
    return result;
}

} // namespace quanvex
