// The operations of a twin and its composition plane, read from the texts a
// user writes ("1,1,1", "0,0,1:120", "1,1,1:0.5") or checked as numbers.
//
//   TwinRequestResult read = ReadTwinTexts({{TwinElement::Axis, "0,0,1:120"}}, "", words);
//   if (!read.problem.ok()) refuse(read.problem);
//   if (read.request) ... a twin was asked for
//
// Each operation acts on the individual the one before it made, in the order
// given, so an axis of 120 degrees given twice makes a trilling. A
// composition plane makes a contact twin of one operation; without it the
// twin is a penetration twin. Messages name the operations in the caller's
// words (TwinWords).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "api/problem.h"
#include "solid/twin_solid.h"

namespace quanvex {

struct TwinWords {
    std::string plane;         // "--twin-plane"
    std::string axis;          // "--twin-axis"
    std::string composition;   // "--composition"
    std::string either;        // "--twin-plane or --twin-axis"
    std::string one;           // "--twin-plane or --twin-axis": what a contact twin takes one of
};

struct TwinOperationText {
    TwinElement element = TwinElement::Mirror;
    std::string text;   // "1,1,1"; an axis may add ":DEG"
};

struct TwinRequestResult {
    std::optional<TwinRequest> request;   // none when no twin was asked for
    Problem problem;                      // Usage, or none
    bool ok() const { return problem.ok(); }
};

// composition: "H,K,L[:D]", or "" for none.
TwinRequestResult ReadTwinTexts(const std::vector<TwinOperationText>& operations, const std::string& composition,
                                const TwinWords& words);

// One operation or the composition plane from its text.
struct TwinOperationRead {
    TwinOperation operation;
    Problem problem;
};
TwinOperationRead ReadTwinOperation(const TwinOperationText& text, const TwinWords& words);
struct CompositionRead {
    CompositionPlane plane;
    Problem problem;
};
CompositionRead ReadComposition(const std::string& text, const TwinWords& words);

// The same checks on numbers: whole indices up to 1000, an angle above 0 and
// below 360, a composition plane with exactly one operation.
TwinRequestResult CheckTwinRequest(const TwinRequest& request, const TwinWords& words);

} // namespace quanvex
