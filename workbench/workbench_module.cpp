// The workbench module's one entry point, which `quanvex workbench` calls
// (cli/workbench_command.cpp) after opening libquanvex_workbench.so:
//
//   extern "C" int quanvex_workbench_main(const char* program, const char* file, std::string* error);
//
// It runs the window until it is closed and gives the exit code; file may
// be empty. Without a display it shows nothing, gives 1 and says why in *error.
#include <cstdlib>
#include <string>

#include <QApplication>

#include "workbench/main_window.h"

extern "C" __attribute__((visibility("default"))) int quanvex_workbench_main(const char* program, const char* file,
                                                                             std::string* error)
{
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (!set("QT_QPA_PLATFORM") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        *error = "no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return 1;
    }
    int argc = 1;
    char* argv[] = {const_cast<char*>(program), nullptr};
    QApplication application(argc, argv);
    QApplication::setApplicationName("QUANVEX Workbench");
    quanvex::WorkbenchWindow window({quanvex::RecentFiles::DefaultPath()});
    window.show();
    if (file != nullptr && *file != '\0')
        window.openPath(QString::fromLocal8Bit(file));
    return QApplication::exec();
}
