// The forms table: one row per form of the document (one per face without a
// symmetry) with its symbol, multiplicity, distance (a slider with a number
// field), colour, whether it is shown, its share of the surface and the
// distance at which it vanishes; under a symmetry chooser, with a field to
// add a form by its indices and a button to remove the selected one.
//
//   FormsPanel panel(document);
//   panel.distanceEditor(0)->slider()->setValue(400);   // the crystal is rebuilt at once
//   panel.setSymmetryText("32");                         // the rows become forms of 32
//   panel.addForm("{10-11}");                             // a problem is shown under the field
//
// FormsModel is a Qt table model over the document: editing a cell is a
// change of the document (one step of its history; the steps of one slider
// drag are one step). The distance column's editor (DistanceEditor) stays
// open in every row; its slider marks where the form vanishes and turns red
// while the rows leave the crystal open.
#pragma once

#include <QAbstractTableModel>
#include <QDoubleSpinBox>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QWidget>

#include "workbench/workbench_document.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace quanvex {

class FormsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Symbol, Faces, Distance, Colour, Shown, Share, Vanishes, ColumnCount };

    explicit FormsModel(WorkbenchDocument& document, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    WorkbenchDocument& document() { return document_; }

private:
    void documentChanged();

    WorkbenchDocument& document_;
    int rows_ = 0;
};

// The symbol of a row as a crystallographer writes it: "{1 0 -1 1}" for a
// form of a class on hexagonal axes, "(1 0 0)" for a face.
QString RowSymbol(const WorkbenchDocument& document, int row);

// A slider with a number field for one row's distance.
class DistanceEditor : public QWidget {
    Q_OBJECT
public:
    DistanceEditor(WorkbenchDocument& document, int row, QWidget* parent = nullptr);
    QSlider* slider() { return slider_; }
    QDoubleSpinBox* field() { return field_; }
    // The distance the slider's end stands for.
    double top() const { return top_; }
    // Shows the document's distance and figures without a change.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double distanceAt(int position) const;
    int positionOf(double distance) const;

    WorkbenchDocument& document_;
    int row_;
    double top_ = 1;
    QSlider* slider_;
    QDoubleSpinBox* field_;
};

class DistanceDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    DistanceDelegate(WorkbenchDocument& document, QObject* parent) : QStyledItemDelegate(parent), document_(document) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    WorkbenchDocument& document_;
};

// The colour column: a swatch, edited with the 16 colours of the palette.
class ColourDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

// The palette colour a stored colour is drawn in.
QColor PaletteColour(int colour);

class FormsPanel : public QWidget {
    Q_OBJECT
public:
    explicit FormsPanel(WorkbenchDocument& document, QWidget* parent = nullptr);

    QTableView* table() { return table_; }
    FormsModel& model() { return model_; }
    DistanceEditor* distanceEditor(int row);
    // As if typed into the chooser and confirmed; false when refused (the problem shown).
    bool setSymmetryText(const QString& symbol);
    // As if typed into the field and added; false when refused.
    bool addForm(const QString& indices);
    void removeSelected();
    QString problemText() const;

private:
    void openEditors();
    void showProblem(const Problem& problem);
    void documentChanged();
    void selectionFromDocument(int face);

    WorkbenchDocument& document_;
    FormsModel model_;
    QComboBox* symmetry_;
    QTableView* table_;
    QLineEdit* newForm_;
    QLabel* problem_;
    bool selecting_ = false;
};

} // namespace quanvex
