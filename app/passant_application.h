// The application object: the engine calls it at launch, on background and foreground, and
// destroys it at shutdown.
#pragma once

#include <string>
#include <vector>

#include "engine/application.h"

class PassantApplication : public engine::ApplicationDelegate {
  public:
    PassantApplication() = default;
    ~PassantApplication() override;

    engine::SurfaceAttributes surfaceAttributes() const override;
    bool onLaunch() override;
    void onBackground() override;
    void onForeground() override;
    // A running game that could not be saved keeps the window open at the first close, with the
    // notice that says so; the second close ends the program.
    bool mayClose() override;
    void onDestroy() override;
    // The main menu and the setup screen are laid out again for a new screen shape at once; a
    // game, or a screen with a popup open, keeps its layout (shown whole) until the next screen.
    void onShapeChanged() override;
    std::vector<engine::ProgramOption> options() const override;
    std::string description() const override;

  private:
    bool closeRefused_ = false;
};

// The screen to show after loading: "--scene N" picks N, otherwise the main menu. A malformed
// or unknown option is reported in message and leaves the main menu.
int startSceneFromArguments(const std::vector<std::string>& arguments, std::string& message);
