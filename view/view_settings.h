// How the crystal is looked at: turn step, zoom, offsets, stereo pair,
// perspective, render mode, colours, labels and the output target.
//
//   quanvex::ViewSettings view;                 // the defaults below, once at start-up
//   view.paperColour = settingsFile.paper;      // the settings file may override some
//   view.renderMode = quanvex::RenderMode::Solid;
//   quanvex::UpdateView(model, view, targets, quanvex::AxisZ, quanvex::PanNone, 1);
//
// The program owns one ViewSettings and passes it by reference. Reloading a
// crystal description at start-up or after editing puts the two scales back to
// DefaultMonoScale and DefaultStereoScale and clears vertexTableScaled;
// opening a description from the command loop clears only vertexTableScaled;
// reading a shape file sets it (its vertices are already magnified).
#pragma once

#include <cstdint>

namespace quanvex {

// Every vertex table computed from a crystal description is multiplied by this
// exactly once, before it is first shown. Normals and distances keep their values.
inline constexpr float ModelMagnification = 5.0f;

inline constexpr float DefaultMonoScale = 10.0f;
inline constexpr float DefaultStereoScale = 1.0f;
// The angle between the two images of a stereo pair when stereo is switched on.
inline constexpr float StereoStartAngle = 3.0f;

// Named after the entries of the render-mode menu: "transparent", "solid",
// "shading", "user colors". Other values draw nothing.
enum class RenderMode : std::uint8_t {
    Transparent = 1,
    Solid = 2,
    Shading = 3,
    UserColours = 4,
};

// Axis codes of UpdateView and RotateModel: 0 and 9 turn nothing.
enum AxisCode : int {
    AxisNone = 0,
    AxisX = 1,        // depth, into the screen
    AxisY = 2,        // to the right
    AxisZ = 3,        // downwards
    AxisRedraw = 9,   // redraw without any change
};

// Pan codes of UpdateView, ApplyPan and the renderers.
enum PanDirection : int {
    PanNone = 0,
    PanUp = 1,
    PanDown = 2,
    PanRight = 3,
    PanLeft = 4,
};

// Turning direction: 1 turns by the positive angle, every other value by the
// negative angle (the command loop passes the mouse button state: left 1, right 2).
inline constexpr int TurnPositive = 1;
inline constexpr int TurnNegative = 2;

struct ViewSettings {
    float rotationStep = 30.0f;           // degrees per turn command
    float monoScale = DefaultMonoScale;   // pixels per model unit, single view
    float stereoScale = DefaultStereoScale; // pixels per model unit, stereo pair
    float zoomFactor = 1.4f;
    float panStep = 50.0f;                // pixels
    std::int16_t offsetX = 0;             // pixels; stops at the ends of its range
    std::int16_t offsetY = 0;
    bool stereoOn = false;
    float stereoAngle = 0.0f;             // degrees; StartStereo sets 3.0
    std::int16_t stereoSeparation = 130;  // pixels each image is shifted from the centre
    bool perspectiveOn = false;
    float perspectiveFactor = 3.0f;       // in units of 45 model units; always above 0
    RenderMode renderMode = RenderMode::Shading;
    std::uint8_t lineColour = 11;         // LightCyan
    std::uint8_t paperColour = 0;         // Black
    std::uint8_t edgeColour = 11;         // LightCyan
    bool labelAll = false;
    bool postScriptOutput = false;        // the next update writes a page instead of drawing

    // True when the vertices now in the model have been multiplied by
    // ModelMagnification. It follows the vertex table, not the file.
    bool vertexTableScaled = false;
};

} // namespace quanvex
