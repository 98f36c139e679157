/*
 * Writes a face's indices as plain Unicode text, marking negatives and twin individuals with extra
 * characters.
 */
#include "workbench/panes/face_label.h"

#include "model/miller_label.h"

namespace quanvex {

QString FaceLabel(const CrystalModel& model, int face, int individual)
{
    // Keeps the subscript in range: faceList is indexed by the 1-based number itself.
    if (face < 1 || face > model.faceCount)
        return {};
    const std::vector<LabelIndex> label = MillerLabel(model.faceList[face], UsesFourIndices(model.cell));
    const bool apart = Separated(label);
    QString text = "(";
    for (std::size_t n = 0; n < label.size(); ++n) {
        if (n > 0 && apart)
            text += QChar(0x2009);
        for (const char digit : label[n].digits) {
            text += QChar(digit);
            // A combining mark follows its character, so -12 becomes 1, U+0305, 2, U+0305.
            if (label[n].overbar)
                text += QChar(0x0305);
        }
    }
    text += ")";
    for (int k = 0; k < individual; ++k)
        text += QChar(0x2032);
    return text;
}

} // namespace quanvex
