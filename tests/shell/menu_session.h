// A scripted session for tests of the menus and the editor: a working
// directory of its own with "SHAPE\" and "PS\", the application on a script
// host, and the main screen drawn. A test runs one command under a script and
// then looks at the settings, the files and the pixels.
//
//   MenuSession session;
//   session.WriteShapeFile("CUBE.IND", text);
//   bool closed = session.Run("click 340 350\nclick 340 440\n",
//                             [](Application& app) { RunOptionsMenu(app); });
//   EXPECT_EQ(session.beeps(), 0);
//
// A command that is still waiting when the script is used up ends with
// ProgramClosed, which Run catches: the screen then shows what the user saw.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/script_host.h"
#include "shell/application.h"
#include "shell/main_screen.h"
#include "tests/model/scratch_directory.h"
#include "tests/shell/program_run.h"

namespace quanvex::testing {

class MenuSession {
public:
    MenuSession() { std::filesystem::create_directory(directory_.path() / "PS"); }
    MenuSession(const MenuSession&) = delete;
    MenuSession& operator=(const MenuSession&) = delete;

    // A new application on a new script; the main screen is drawn before the
    // command runs. The model and the settings carry over from the last run.
    bool Run(const std::string& script, const std::function<void(Application&)>& command)
    {
        ScriptParseResult parsed = ParseScript(script);
        EXPECT_TRUE(parsed.ok) << parsed.message;
        out_.str("");
        host_ = std::make_unique<ScriptHost>(parsed.script, out_);
        platform_ = std::make_unique<Platform>(*host_);
        auto app = std::make_unique<Application>(*platform_);
        if (app_) {
            app->model = app_->model;
            app->view = app_->view;
            app->postScript = app_->postScript;
        } else if (prepare_) {
            prepare_(*app);
        }
        app_ = std::move(app);
        platform_->MouseInit();
        app_->toolkit.StartGraphics();
        DrawTitleStrip(*app_);
        DrawMainScreen(*app_);
        try {
            command(*app_);
        } catch (const ProgramClosed&) {
            return true;
        }
        return false;
    }

    // Sets up the first application of the session (model, settings).
    void Prepare(std::function<void(Application&)> prepare) { prepare_ = std::move(prepare); }

    Application& app() { return *app_; }
    const Framebuffer& screen() const { return platform_->screen; }
    int Pixel(int x, int y) const { return platform_->screen.Pixel(x, y); }

    int beeps() const
    {
        std::istringstream lines(out_.str());
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line == "beep";
        return count;
    }

    void WriteFile(const std::string& relative, const std::string& text) const
    {
        directory_.Write(relative, text);
    }
    std::string ReadFile(const std::string& relative) const { return directory_.Read(relative); }
    bool Exists(const std::string& relative) const { return directory_.Exists(relative); }
    // A "shot" the script took, as palette colours.
    Framebuffer Shot(const std::string& name) const
    {
        return ReadShot((directory_.path() / name).string());
    }

private:
    ScratchDirectory directory_;   // first in, last out: the run ends before it goes
    std::ostringstream out_;
    std::unique_ptr<ScriptHost> host_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Application> app_;
    std::function<void(Application&)> prepare_;
};

} // namespace quanvex::testing
