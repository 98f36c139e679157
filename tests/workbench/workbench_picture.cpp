// Draws the README's picture of the workbench: the window with the bundled
// quartz under its class 32, clinographic, labels on, the stereogram pane
// beside it, grabbed on Qt's offscreen platform (never a display).
//
//   QT_QPA_PLATFORM=offscreen workbench_picture examples/SHAPE/QUARTZ.IND docs/workbench.png
//
// Built with the tests; docs/make_workbench_picture.sh builds and runs it.
#include <cstdio>

#include <QApplication>
#include <QTemporaryDir>

#include "workbench/main_window.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: workbench_picture CRYSTAL PICTURE.png\n");
        return 2;
    }
    // Recent files go to a settings file of its own, never the user's.
    QTemporaryDir folder;
    quanvex::WorkbenchWindow window({folder.filePath("workbench.ini")});
    window.prompts().tell = [](const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); };
    window.resize(1280, 860);
    if (!window.openPath(QString::fromLocal8Bit(argv[1])) || !window.formsPanel().setSymmetryText("32"))
        return 1;
    window.crystalView().showClinographic();
    window.document().selectFace(1);
    window.show();
    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: could not be written\n", argv[2]);
        return 1;
    }
    return 0;
}
