// engine-demo: the engine layer's demo on the generated pictures.
//   engine-demo [--headless] [--script FILE] [--size WxH] [--theme 1..11]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "demo_layer.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/runtime.h"
#include "engine/sound_player.h"

namespace {

class DemoApplication : public engine::ApplicationDelegate {
  public:
    // Reads the arguments before touching the runtime, so a bad one returns false with nothing set
    // up. Any argument other than --theme that is still in the list is refused.
    bool onLaunch() override {
        int theme = 1;
        const auto& args = arguments();
        for (std::size_t i = 0; i < args.size(); ++i) {
            // A --theme at the very end has no value to read and falls through to the unknown
            // argument message.
            if (args[i] == "--theme" && i + 1 < args.size()) {
                char* end = nullptr;
                long t = std::strtol(args[i + 1].c_str(), &end, 10);
                // The end pointer catches trailing characters, as in "7x"; an empty value parses
                // as 0 and fails the lower bound.
                if (*end != '\0' || t < 1 || t > 11) {
                    std::fprintf(stderr, "--theme needs a number from 1 to 11\n");
                    return false;
                }
                theme = static_cast<int>(t);
                ++i;
            } else {
                std::fprintf(stderr,
                             "unknown argument %s (engine-demo [--headless] [--script FILE] "
                             "[--size WxH] [--theme N])\n",
                             args[i].c_str());
                return false;
            }
        }
        auto& rt = engine::runtime();
        rt.setFrameInterval(1.0 / 60);
        // The layer's fixed x positions count on this width of 768, while its y positions are
        // fractions of the visible height, which may vary.
        rt.getView().setDesignResolution(768, 1024, engine::ResolutionPolicy::FixedWidth);
        // Set before the preloading and before the scene is created, since both look up files by
        // bare name.
        engine::Resources::shared().setSearchPaths({"images", "fonts", "audios"});
        for (const char* effect : {"button.mp3", "touch.wav"})
            engine::SoundPlayer::shared().preloadEffect(effect);
        rt.runWithScene(DemoLayer::createScene(theme));
        return true;
    }
    std::vector<engine::ProgramOption> options() const override {
        return {{"--theme", "N", "the theme 1 to 11 whose board and pieces are shown"}};
    }
    std::string description() const override {
        return "engine-demo: the engine layer on the generated pictures.";
    }
    // Stops the frame loop until onForeground starts it again.
    void onBackground() override {
        engine::log("engine-demo: background");
        engine::runtime().stopFrameLoop();
    }
    void onForeground() override {
        engine::log("engine-demo: foreground");
        engine::runtime().startFrameLoop();
    }
};

}  // namespace

int main(int argc, char** argv) {
    DemoApplication app;
    return engine::runApplication(argc, argv, app);
}
