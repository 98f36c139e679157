// What the workbench window's QtTests share: the built program run with
// arguments, a file of the test's own, and a window whose questions are
// answered by the test and whose files are kept in the test's folder.
//
//   Bench bench;
//   bench.window.openPath(Write(bench.folder, "cube.ind", Cube));
//   QCOMPARE(bench.json(), bench.measureSaved("cube.ind"));   // `quanvex measure --json` of the saved description
#pragma once

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "workbench/main_window.h"

namespace quanvex {

inline QString BundledQuartz() { return QString(QUANVEX_SOURCE_DIR) + "/examples/SHAPE/QUARTZ.IND"; }

struct Run {
    int exitCode = -1;
    QString out, err;
};

// The program run with the arguments in the folder ("": this one).
inline Run RunProgram(const QStringList& arguments, const QString& folder = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QUANVEX_PROGRAM, arguments);
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

inline QString Write(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// A window whose questions are answered by the test and whose recent files
// are kept in the test's folder.
struct Bench {
    QTemporaryDir folder;
    WorkbenchWindow window{{folder.filePath("workbench.ini")}};
    QStringList told;
    QString savePath;
    OpenRequest structure{"", 4, ""};

    Bench()
    {
        window.prompts().tell = [this](const QString& message) { told << message; };
        window.prompts().savePath = [this](const QString&) { return savePath; };
        window.prompts().structureOptions = [this](const QString& path) {
            OpenRequest request = structure;
            request.path = path.toStdString();
            return std::optional<OpenRequest>(request);
        };
        window.prompts().saveBeforeLeaving = [] { return QMessageBox::Discard; };
        window.resize(1200, 800);
    }
    WorkbenchDocument& document() { return window.document(); }
    QString json() { return window.numbersPanel().jsonText(); }
    // Saves the description, measures it with the program and gives its JSON line.
    QString measureSaved(const QString& name, const QStringList& options = {})
    {
        savePath = folder.filePath(name);
        if (!window.saveAs())
            return "not saved: " + told.join("; ");
        const Run run = RunProgram(QStringList{"measure", savePath, "--json"} + options);
        return run.exitCode == 0 ? run.out.trimmed() : "measure failed: " + run.err;
    }
};

} // namespace quanvex
