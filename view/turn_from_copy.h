// Turns the model by any rotation without piling up rounding: a copy keeps the
// vertices and the normals of the present faces as they stood when it was
// taken, and every turn rewrites the model from that copy, rounded to 32 bits
// once, however many small turns the rotation gathers.
//
//   KeptModel start = KeepModel(model);                       // as it stands now
//   Rotation turn;                                            // none yet
//   turn = Rotation::About(AxisZ, -0.5L * dx) * turn;         // a further turn on screen axes
//   SetTurnedFromCopy(model, start, turn);                    // model := turn applied to the copy
//
// A KeptOrientation carries one base copy and the turn gathered on it across
// several drags, as long as nothing else has turned the model meanwhile:
//
//   orientation.Turn(model, Rotation::About(AxisZ, -0.5L));   // from the base, rounded once
//   UpdateView(...);  orientation.NoteLeft(model);             // the model as the picture left it
//   orientation.Set(model, startView, Rotation());             // back to the start-up view
//
// Turns follow the sense of RotateModel: with a positive angle, axis 1 turns y
// towards z, axis 2 x towards z, axis 3 x towards y. Normals of faces that are
// not present are left alone, as every turn leaves them.
#pragma once

#include <array>
#include <cstdint>

#include "model/crystal_model.h"

namespace quanvex {

// A rotation held in extended precision and kept orthonormal.
class Rotation {
public:
    Rotation();   // no turn

    // A turn about a coordinate axis (1 x, 2 y, 3 z) by an angle in degrees;
    // other axis codes give no turn.
    static Rotation About(int axis, long double angle_deg);

    // This turn after the other one: (a * b) applied to v is a applied to (b applied to v).
    Rotation operator*(const Rotation& other) const;

    // Puts the rows back to unit length and right angles, so that rounding
    // gathered over many products cannot shear or scale the crystal.
    void Orthonormalise();

    long double At(int row, int column) const { return m_[row][column]; }

private:
    std::array<std::array<long double, 3>, 3> m_{};
};

// The vertices and the present faces' normals of a model at one moment.
struct KeptModel {
    bool held = false;
    std::int16_t vertexCount = 0;
    std::int16_t faceCount = 0;
    CrystalTable<Vertex> vertices;
    CrystalTable<FacePlane> planes;
    CrystalTable<bool> visible;
};

KeptModel KeepModel(const CrystalModel& model);

// Whether the copy was taken of a model with the same counts and present faces.
bool CopyFits(const KeptModel& copy, const CrystalModel& model);

// model := turn applied to the copy, each coordinate rounded once to 32 bits.
// Does nothing (and returns false) when the copy does not fit the model.
bool SetTurnedFromCopy(CrystalModel& model, const KeptModel& copy, const Rotation& turn);

// Whether the model's vertices and present normals equal the copy's, bit for bit.
bool SameAsCopy(const KeptModel& copy, const CrystalModel& model);

class KeptOrientation {
public:
    // A further turn (on the screen's axes, after the one gathered so far).
    // When the model is no longer as NoteLeft saw it (a load, a button turn,
    // a stereo picture), its present state becomes the base first, with no turn.
    void Turn(CrystalModel& model, const Rotation& step);

    // model := turn applied to base; base and turn kept. False (model
    // untouched) when the base does not fit the model.
    bool Set(CrystalModel& model, const KeptModel& base, const Rotation& turn);

    // The model as it stands after the picture was drawn from it.
    void NoteLeft(const CrystalModel& model);

    const Rotation& turn() const { return turn_; }

private:
    KeptModel base_;
    Rotation turn_;
    KeptModel left_;
};

} // namespace quanvex
