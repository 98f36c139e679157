// The stereogram of the crystal as it stands (key G): a window over the
// working area with the primitive circle and the faces' poles in the screen's
// colours, as the sphere is seen in the picture. A click or any key closes it
// and the screen under it comes back exactly as it was.
//
//   ShowStereogramScreen(app);   // returns once it is closed and the button let go
//
// A pole facing the viewer is a filled dot, one of the far hemisphere an
// open circle (both on the primitive), in its face's colour; a face cut away
// is dark grey. Each pole facing the viewer is labelled with its indices
// where the label covers no other pole or label. Without a crystal, a
// message says so.
#pragma once

namespace quanvex {

struct Application;

void ShowStereogramScreen(Application& app);

} // namespace quanvex
