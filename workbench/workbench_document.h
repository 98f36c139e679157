// What the workbench window holds and edits: one crystal as rows (forms under
// a symmetry, faces without one), the crystal they build, its figures, the
// view it is seen in, the selected face and the history of changes. The
// window's panes read it and change it only through it, so that every change
// rebuilds, measures, is undone and redone in one place.
//
//   WorkbenchDocument document;                        // owned by the window, passed by reference
//   OpenOutcome opened = document.open({.path = "quartz.ind"});
//   if (!opened.ok()) tell(opened.problem.message);    // nothing that was open is lost
//   document.setDistance(0, 1.25f);                    // rebuilds and measures; undoable
//   if (document.isOpen()) tell(document.openProblem());   // the last closed crystal stays shown
//   connect(&document, &WorkbenchDocument::crystalChanged, pane, [&] { show(document.crystal()); });
//   document.undoStack().undo();                       // the figures before, exactly
//
// Rows. Without a symmetry each row is one face of the description. With one
// (a crystal class or space group, as LookUpSymbol reads its symbol, or the
// symmetry a structure file gave) each row is one form, written by one face
// that stands for it; the crystal is its forms expanded in that class. A row
// not shown takes no part in the crystal.
//
// The crystal. crystal() is the last crystal that closed: when the rows leave
// it open, isOpen() says so with the open direction and crystal() stays as it
// was, so that panes keep showing it (the 3D view in grey). Its measures are
// those of crystal(). Saving writes the description of the rows as they
// stand, closed or not.
//
// Signals: crystalChanged() after the rows or the symmetry changed (the
// crystal, figures or open state may be new); viewChanged() after the view
// changed; selectionChanged(face) after the selected face changed (1-based
// face of crystal(), 0 for none); modifiedChanged(modified). Nothing here
// touches process-wide state: the document keeps its own copies.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QUndoStack>

#include "analysis/crystal_measures.h"
#include "api/crystal.h"
#include "api/problem.h"
#include "crystallography/point_group.h"
#include "model/crystal_file.h"
#include "view/view_choice.h"

namespace quanvex {

// One row of the forms table.
struct FormRow {
    std::array<double, 3> hkl{};   // h k l (three indices also on hexagonal axes)
    float distance = 1;            // central distance, as the description stores it
    int colour = 0;                // palette colour, 0 to 65535 as the editor shows it
    bool shown = true;             // takes part in the crystal
    friend bool operator==(const FormRow&, const FormRow&) = default;
};

// The rows and what they are read under: everything a change may change, so
// that a change is undone by putting the state before it back.
struct DocumentState {
    std::array<double, 6> cell{1, 1, 1, 90, 90, 90};   // a b c alpha beta gamma
    std::vector<FormRow> rows;
    std::shared_ptr<const PointGroup> pointGroup;    // rows are forms of this class; none: rows are faces
    std::string symmetryName;                        // as the chooser shows it: "m-3m", "P 1 21/n 1 (No. 14)"
    std::string file;                                // the file it was read from or saved to; "" for new
};

// The figures of one row, from the measures of the crystal.
struct RowFigures {
    int faces = 0;                         // multiplicity: faces of the form (1 for a face row)
    int present = 0;                       // of them on the crystal
    double share = 0;                      // of the surface, 0 to 1
    std::optional<double> vanishesAt;      // the distance at which it vanishes; none: never
    bool measured = false;                 // false for a row not shown or an open crystal
};

struct OpenRequest {
    std::string path;
    int forms = 6;          // a structure file's Donnay-Harker forms
    std::string block;      // a structure file's data block; "" for the first with a cell
};

struct OpenOutcome {
    Problem problem;
    std::vector<std::string> warnings;   // one line each
    bool ok() const { return problem.ok(); }
};

// Structure files (CIF, mmCIF) by their names' endings, in any case.
bool IsStructurePath(const std::string& path);

class WorkbenchDocument : public QObject {
    Q_OBJECT
public:
    explicit WorkbenchDocument(QObject* parent = nullptr);
    ~WorkbenchDocument() override;

    // Reads a description, shape file or structure file. On a problem nothing
    // changes. Opening clears the history and the selection.
    OpenOutcome open(const OpenRequest& request);
    // A new document of these rows (a crystal made from numbers); clears the history.
    Problem reset(const DocumentState& state);

    const DocumentState& state() const { return state_; }
    const std::vector<FormRow>& rows() const { return state_.rows; }
    bool hasSymmetry() const { return state_.pointGroup != nullptr; }

    // The last crystal that closed; its model is null before anything was opened.
    const HeldCrystal& crystal() const { return crystal_; }
    bool hasCrystal() const { return crystal_.model != nullptr; }
    const CrystalMeasures& measures() const { return measures_; }
    // Which form of measures() each face of crystal() belongs to (entry 0 unused).
    const std::vector<int>& formOfFace() const { return formOfFace_; }
    // The row each face of crystal() comes from, -1 for none (entry 0 unused).
    const std::vector<int>& rowOfFace() const { return rowOfFace_; }
    RowFigures rowFigures(int row) const;
    // The line of `quanvex measure --json` for crystal(); a problem for an open crystal.
    MeasureLine measureJson() const;

    // Whether the rows as they stand leave the crystal open, and why (one
    // line naming the open direction).
    bool isOpen() const { return !openProblem_.empty(); }
    const std::string& openProblem() const { return openProblem_; }
    // Whether these rows would close (for a slider before it is let go).
    bool closesWith(int row, float distance) const;

    // Changes, each one step of the history; false and a problem, nothing changed, when refused.
    void setDistance(int row, float distance);   // steps of one row merge while the slider is held
    void setColour(int row, int colour);
    void setShown(int row, bool shown);
    Problem addForm(const std::string& indices, float distance, int colour);   // "1 0 1", "1,0,-1,1", "{10-11}"
    void removeRow(int row);
    Problem setSymmetry(const std::string& symbol);   // "" for none
    // Ends a run of merged slider steps: the next distance is a step of its own.
    void endDistanceDrag();

    const ViewChoice& view() const { return view_; }
    void setView(const ViewChoice& view);
    int selectedFace() const { return selectedFace_; }
    void selectFace(int face);

    QUndoStack& undoStack() { return undo_; }
    bool isModified() const { return !undo_.isClean(); }

    // The description of the rows, every distance with the digits it needs;
    // a symmetry's forms written out face by face.
    std::string descriptionText() const;
    // Writes it with the description writer; the file becomes the document's.
    Problem save(const std::string& path);

    // Puts a state in place and rebuilds (the history's own step).
    void applyState(const DocumentState& state);

signals:
    void crystalChanged();
    void viewChanged();
    void selectionChanged(int face);
    void modifiedChanged(bool modified);

private:
    // A new document: no history, no selection, no crystal kept from before.
    void startAfresh(const DocumentState& state);
    void change(DocumentState after, const QString& text, int mergeRow = -1);
    void rebuild();

    DocumentState state_;
    HeldCrystal crystal_;
    CrystalMeasures measures_;
    std::vector<int> formOfFace_;
    std::vector<int> rowOfFace_;
    std::vector<int> formOfRow_;   // per row: its form in measures_, -1 for none
    std::vector<CrystalRow> faceRows_;   // the rows written out face by face, as saved
    std::string openProblem_;
    ViewChoice view_;
    int selectedFace_ = 0;
    QUndoStack undo_;
    int dragSerial_ = 0;   // slider steps merge while it stays the same
};

} // namespace quanvex
