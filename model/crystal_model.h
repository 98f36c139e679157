// The one crystal the program holds at a time.
//
//   quanvex::CrystalModel model;          // owned by the program, passed by reference
//   model.Clear();                        // empty: no faces, no vertices
//   for (int i = 1; i <= model.faceCount; ++i)
//     if (model.faceVisible[i]) use(model.planeList[i], model.cornerLists[i]);
//
// Every table is indexed from 1, as the files and the corner lists count; slot 0
// of each table is never used. The counts are capped as the files allow
// (MaxFaces, MaxVertices); each table holds only the slots written so far, so
// a crystal costs what its faces and corners need, and a load overwrites the
// slots in place.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace quanvex {

// Six cubic forms such as {321} {421} {211} {110} {100} {111} make 146 faces;
// a convex crystal of N faces has at most 2N - 4 corners.
inline constexpr int MaxFaces = 1000;
inline constexpr int MaxVertices = 2 * MaxFaces;
// A face keeps from 3 to 255 corners; its list holds them plus a closing copy of
// the first, so the outline can be walked from corner 1 to corner n + 1.
inline constexpr int MaxCornersPerFace = 255;   // its count is 8 bits
inline constexpr int MaxTextLength = 255;

// A table of a crystal indexed from 1, as the files and the corner lists
// count, that holds only what has been written to it: writing a slot makes
// room for it and every slot before it; reading a slot never written gives
// a blank value, as a table of fixed size cleared at the start would. A
// crystal of a few faces so costs what its faces and corners need.
// References to slots stay valid until a slot beyond the last is written.
template <typename T>
class CrystalTable {
public:
    CrystalTable() = default;
    CrystalTable(const CrystalTable& other) { Assign(other.data_.get(), other.size_); }
    CrystalTable(CrystalTable&& other) noexcept { Take(other); }
    CrystalTable& operator=(const CrystalTable& other)
    {
        if (this != &other)
            Assign(other.data_.get(), other.size_);
        return *this;
    }
    CrystalTable& operator=(CrystalTable&& other) noexcept
    {
        if (this != &other)
            Take(other);
        return *this;
    }

    T& operator[](std::size_t i)
    {
        if (i >= size_)
            Grow(i + 1);
        return data_[i];
    }
    const T& operator[](std::size_t i) const { return i < size_ ? data_[i] : Blank(); }

    std::size_t size() const { return size_; }
    T* begin() { return data_.get(); }
    T* end() { return data_.get() + size_; }
    const T* begin() const { return data_.get(); }
    const T* end() const { return data_.get() + size_; }

    // Equal when every slot reads the same, a slot never written reading blank.
    friend bool operator==(const CrystalTable& a, const CrystalTable& b)
    {
        for (std::size_t i = 0; i < std::max(a.size_, b.size_); ++i)
            if (!(a[i] == b[i]))
                return false;
        return true;
    }

    // Keeps the slots below count and gives back the room of the others.
    void Trim(std::size_t count)
    {
        if (count < size_ || capacity_ > size_)
            Assign(data_.get(), std::min(count, size_));
    }

private:
    static const T& Blank()
    {
        static const T blank{};
        return blank;
    }
    void Assign(const T* from, std::size_t count)
    {
        std::unique_ptr<T[]> copy = count > 0 ? std::make_unique<T[]>(count) : nullptr;
        std::copy(from, from + count, copy.get());
        data_ = std::move(copy);
        size_ = capacity_ = count;
    }
    void Take(CrystalTable& other)
    {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    void Grow(std::size_t count)
    {
        if (count > capacity_) {
            const std::size_t room = std::max({count, capacity_ * 2, std::size_t{8}});
            std::unique_ptr<T[]> larger = std::make_unique<T[]>(room);
            std::move(data_.get(), data_.get() + size_, larger.get());
            data_ = std::move(larger);
            capacity_ = room;
        }
        size_ = count;
    }

    std::unique_ptr<T[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

struct Cell {
    float a = 0, b = 0, c = 0;              // edge lengths
    float alpha = 0, beta = 0, gamma = 0;   // angles in degrees: b^c, a^c, a^b
};

// Row by row: row 1 is the a edge (x, y, z), row 2 the b edge, row 3 the c edge.
// Stored 0-based as a plain 3 x 3 matrix.
using Matrix3 = std::array<std::array<float, 3>, 3>;

struct MillerFace {
    float h = 0, k = 0, l = 0;
    float distance = 0;
};

// Outward unit normal and distance: the inside is nx*x + ny*y + nz*z <= distance.
struct FacePlane {
    float nx = 0, ny = 0, nz = 0;
    float distance = 0;
};

struct Vertex {
    float x = 0, y = 0, z = 0;
};

// Corner numbers are 1-based vertex numbers. corner[1..count] walk the face's
// outline and corner[count + 1] repeats corner[1]; corner[0] is unused.
struct CornerList {
    std::uint8_t count = 0;
    CrystalTable<std::uint16_t> corner;
};

struct CrystalModel {
    Cell cell;
    Matrix3 cellAxes{};
    Matrix3 reciprocalAxes{};

    CrystalTable<MillerFace> faceList;
    CrystalTable<std::int16_t> faceColour;
    CrystalTable<FacePlane> planeList;
    CrystalTable<bool> faceVisible;
    std::int16_t faceCount = 0;

    CrystalTable<Vertex> vertexTable;
    CrystalTable<CornerList> cornerLists;
    std::int16_t vertexCount = 0;

    std::string currentFileName;   // bare name with extension, no directory
    std::string cellLengthsText;
    std::string cellAnglesText;

    // Leaves the crystal empty: no faces, no vertices, no presence flags. The
    // file name and the cell texts are kept; they belong to the shell and the editor.
    void Clear();

    // Gives back the room of the slots beyond the faces and vertices in use,
    // for a crystal that is kept, not loaded again.
    void Trim();
};

} // namespace quanvex
