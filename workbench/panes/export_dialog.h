// The options dialog of one export action: the file's name and the options
// `quanvex build` takes for that output, no more.
//
//   ExportDialog dialog(ExportKind::Stereogram, false, lastRequest, window);
//   if (dialog.exec() == QDialog::Accepted) WriteExport(subject, dialog.request(), startUp);
//
// Contract. The fields by kind, each as its build option reads it:
//   picture     size (--size, 16 to 16384; "default": the format's), background
//               (--background), scale bar (--scale-bar; not for a twin, whose
//               picture has none)
//   stereogram  size, background, forms (--forms), zones (--zones), the net's
//               step (--net DEG, whole degrees 1 to 90; "none"), projection
//               (--projection: stereographic, a Wulff net; equal-area, a Schmidt net)
//   3D model    model size (--model-size, the largest width; "natural": 0)
//   paper net   paper (--paper), the folded model's width in mm (--model-size;
//               "largest that fits"), plain (--plain)
//   shape file  the name alone
// request() gives the output the fields ask for, its view left empty (the
// actions give the current one); a 3D model's kind comes from the name's
// ending. OK is enabled while a name is given, and refuses a 3D model's name
// that ends in none of .stl, .obj, .glb, saying so under the fields; other
// names are the writers' to refuse. Browse opens a save dialog for the name.
#pragma once

#include <QDialog>

#include "api/outputs.h"
#include "workbench/panes/export_actions.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace quanvex {

class ExportDialog : public QDialog {
    Q_OBJECT

public:
    ExportDialog(ExportKind kind, bool twin, const OutputRequest& start, QWidget* parent = nullptr);

    OutputRequest request() const;

    // The fields, for the tests; the ones the kind has not are nullptr.
    QLineEdit* pathField() const { return path_; }
    QSpinBox* sizeField() const { return size_; }
    QComboBox* backgroundChoice() const { return background_; }
    QCheckBox* scaleBarBox() const { return scaleBar_; }
    QCheckBox* formsBox() const { return forms_; }
    QCheckBox* zonesBox() const { return zones_; }
    QSpinBox* netStepField() const { return netStep_; }
    QComboBox* projectionChoice() const { return projection_; }
    QDoubleSpinBox* modelSizeField() const { return modelSize_; }
    QComboBox* paperChoice() const { return paper_; }
    QCheckBox* plainBox() const { return plain_; }

    void accept() override;

private:
    void Browse();

    ExportKind kind_;
    QLineEdit* path_ = nullptr;
    QSpinBox* size_ = nullptr;
    QComboBox* background_ = nullptr;
    QCheckBox* scaleBar_ = nullptr;
    QCheckBox* forms_ = nullptr;
    QCheckBox* zones_ = nullptr;
    QSpinBox* netStep_ = nullptr;
    QComboBox* projection_ = nullptr;
    QDoubleSpinBox* modelSize_ = nullptr;
    QComboBox* paper_ = nullptr;
    QCheckBox* plain_ = nullptr;
    QPushButton* ok_ = nullptr;
    QLabel* problem_ = nullptr;
};

} // namespace quanvex
