// Plain checks of flat geometry for the tests of label placement, written
// apart from the code they check.
//
//   if (!InsideConvex(face, corner)) ...     // a face of either winding
//   if (!BoxesApart(box, other)) ...         // two axis-aligned boxes
#pragma once

#include <algorithm>
#include <cmath>

#include "export/label_placement.h"

namespace quanvex::testing {

struct Span {
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
};

inline Span SpanOf(const FlatPolygon& polygon)
{
    Span span;
    for (const FlatPoint& p : polygon) {
        span.left = std::min(span.left, p.x);
        span.right = std::max(span.right, p.x);
        span.top = std::min(span.top, p.y);
        span.bottom = std::max(span.bottom, p.y);
    }
    return span;
}

// Inside a convex polygon of either winding: on one side of every edge.
inline bool InsideConvex(const FlatPolygon& polygon, const FlatPoint& p)
{
    bool left = true, right = true;
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const FlatPoint& a = polygon[k];
        const FlatPoint& b = polygon[(k + 1) % polygon.size()];
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        left = left && cross >= 0;
        right = right && cross <= 0;
    }
    return left || right;
}

// Whether two segments share a point.
inline bool SegmentsMeet(const FlatPoint& a, const FlatPoint& b, const FlatPoint& c, const FlatPoint& d)
{
    const auto side = [](const FlatPoint& p, const FlatPoint& q, const FlatPoint& r) {
        const double cross = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        return (cross > 0) - (cross < 0);
    };
    const auto within = [](const FlatPoint& p, const FlatPoint& q, const FlatPoint& r) {
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    const int s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
    if (s1 != s2 && s3 != s4)
        return true;
    return (s1 == 0 && within(a, b, c)) || (s2 == 0 && within(a, b, d)) || (s3 == 0 && within(c, d, a)) ||
           (s4 == 0 && within(c, d, b));
}

inline bool BoxesApart(const FlatPolygon& a, const FlatPolygon& b)
{
    const Span s = SpanOf(a), t = SpanOf(b);
    return s.right <= t.left || t.right <= s.left || s.bottom <= t.top || t.bottom <= s.top;
}

// Whether a box lies wholly outside a convex outline: no corner of either
// inside the other and no edges crossing.
inline bool OutsideConvex(const FlatPolygon& outline, const FlatPolygon& box)
{
    for (const FlatPoint& corner : box)
        if (InsideConvex(outline, corner))
            return false;
    for (const FlatPoint& corner : outline)
        if (InsideConvex(box, corner))
            return false;
    for (std::size_t i = 0; i < outline.size(); ++i)
        for (std::size_t j = 0; j < box.size(); ++j)
            if (SegmentsMeet(outline[i], outline[(i + 1) % outline.size()], box[j], box[(j + 1) % box.size()]))
                return false;
    return true;
}

} // namespace quanvex::testing
