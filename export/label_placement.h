// Where the face labels of a picture go, so that every label drawn reads
// whole: inside its face, made smaller down to a readable least size when the
// face is narrow; else outside the crystal's outline with a leader line to its
// face; else left out. A label is never cut by a face's edge and labels never
// overlap one another nor cross another label's leader.
//
//   std::vector<LabelRequest> requests = {{.face = faceAsSeen, .width = 2.4, .height = 1.3}};
//   LabelRules rules{.minimumScale = 0.7, .inset = 0.2, .gap = 0.3};
//   std::vector<LabelPlacement> placed = PlaceLabels(requests, {crystalOutline}, rules);
//   if (placed[0].place == LabelPlace::InFace) draw(placed[0].centre, placed[0].scale);
//   FlatPolygon box = LabelBox(requests[0], placed[0]);
//
// Plain geometry in one flat frame (the caller's units, any orientation): the
// caller measures the labels and projects the faces. Faces and outlines are
// convex, as the faces and the outline of a convex crystal seen from outside
// are; their corners may run either way round.
#pragma once

#include <vector>

namespace quanvex {

struct FlatPoint {
    double x = 0, y = 0;
};
using FlatPolygon = std::vector<FlatPoint>;

struct LabelRequest {
    FlatPolygon face;            // the face as seen
    double width = 0, height = 0; // the label's box at full size
};

enum class LabelPlace { InFace, Outside, LeftOut };

struct LabelPlacement {
    LabelPlace place = LabelPlace::LeftOut;
    double scale = 1;            // of the full size: 1 outside, minimumScale..1 in its face
    FlatPoint centre;            // of the box
    FlatPoint leaderFrom;        // Outside: a point inside the face ...
    FlatPoint leaderTo;          // ... and the point by the box where the line ends
};

struct LabelRules {
    double minimumScale = 0.7;   // the smallest label still read with ease, of the full size
    double inset = 0;            // room between a label and the edges of its face
    double gap = 0;              // room between a label outside and the outlines, and between labels
    double reach = 0;            // how far past the outline a label may go; 0: ten label heights
};

// The placement of each request, in order. Labels that fit inside their
// faces are placed first; the others go outside, each as near its face as
// room allows, looking first straight away from the outline's centre.
std::vector<LabelPlacement> PlaceLabels(const std::vector<LabelRequest>& requests,
                                        const std::vector<FlatPolygon>& outlines, const LabelRules& rules);

// The four corners of a placed label's box; empty for one left out.
FlatPolygon LabelBox(const LabelRequest& request, const LabelPlacement& placement);

// The convex hull of points, counter-clockwise in a frame whose y axis is
// counter-clockwise from x; collinear points dropped.
FlatPolygon ConvexHull(std::vector<FlatPoint> points);

// Whether two convex polygons (or segments: two points) share more than their
// boundary, each first grown by margin.
bool ConvexOverlap(const FlatPolygon& a, const FlatPolygon& b, double margin = 0);

// Whether every point of inner lies inside the convex polygon outer, at least
// inset from its edges.
bool ConvexContains(const FlatPolygon& outer, const FlatPolygon& inner, double inset = 0);

// A convex polygon made ready to test many polygons against, as
// ConvexContains does, without working out its edges each time.
class ConvexInside {
public:
    explicit ConvexInside(const FlatPolygon& outer);
    bool Contains(const FlatPolygon& inner, double inset = 0) const;

private:
    std::vector<FlatPoint> normals_;   // of its edges, unit, inwards
    std::vector<double> offsets_;      // normal . q on each edge
};

} // namespace quanvex
