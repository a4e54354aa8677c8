// Scripts are files a person hands to --script. Any text runs line by line or stops at the
// first line it cannot read (status 2, with the line number); the scene it drives never
// breaks. The scene has what scripts touch: a button, a slider and a list that scrolls.
//
// Two guards keep the run inside its sandbox: '/' becomes '_', so shots and dumps land in the
// fuzz folder, and the virtual time of one script is capped, so a long wait stays quick.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/headless_host.h"
#include "engine/scene.h"
#include "engine/script.h"
#include "engine/widgets.h"
#include "fuzz_screen.h"
#include "fuzz_support.h"

namespace {

constexpr double kSecondsPerScript = 20;

class BoundedTarget : public engine::ScriptTarget {
  public:
    explicit BoundedTarget(engine::HeadlessHost& host) : host_(host) {}
    void touch(engine::TouchPhase phase, float x, float y) override { host_.touch(phase, x, y); }
    void wait(double seconds) override {
        double step = std::min(seconds, kSecondsPerScript - waited_);
        waited_ += step;
        if (step > 0) host_.wait(step);
    }
    bool shot(const std::string& file) override { return host_.shot(file); }
    std::string dump() override { return host_.dump(); }
    void background() override { host_.background(); }
    void foreground() override { host_.foreground(); }
    bool ended() override { return host_.ended(); }

  private:
    engine::HeadlessHost& host_;
    double waited_ = 0;
};

engine::Scene* buildScene() {
    engine::Scene* scene = engine::Scene::create();
    engine::ListView* list = engine::ListView::create();
    list->setContentSize(engine::Size(300, 400));
    list->setPosition(engine::Vec2(50, 300));
    for (int i = 0; i < 12; ++i) {
        engine::Button* item =
            engine::Button::create("page.png", "", "", engine::PictureSource::File);
        item->setTag(i);
        list->pushBackItem(item);
    }
    scene->addChild(list);

    engine::Slider* slider =
        engine::Slider::create("page.png", "page.png", engine::PictureSource::File);
    slider->setPosition(engine::Vec2(400, 200));
    scene->addChild(slider);

    engine::Button* button =
        engine::Button::create("page.png", "", "", engine::PictureSource::File);
    button->setPosition(engine::Vec2(500, 600));
    button->addTouchEventListener([list](engine::Node*, engine::WidgetEvent event) {
        if (event != engine::WidgetEvent::Ended) return;
        if (list->getItemCount() > 20) list->removeAllItems();
        list->insertItem(engine::Button::create("page.png", "", "", engine::PictureSource::File),
                         0);
        list->scrollToItem(list->getItemCount() - 1, engine::Vec2(0.5f, 0.5f),
                           engine::Vec2(0.5f, 0.5f), 0.5f);
    });
    scene->addChild(button);
    return scene;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    prepareFuzzScreen();
    std::string folder = fuzzFolder() + "/script";
    std::filesystem::create_directory(folder);
    fuzzCheck(chdir(folder.c_str()) == 0, "cannot enter the fuzz folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::replace(text.begin(), text.end(), '/', '_');

    engine::HeadlessHost& host = fuzzHost();
    host.runScene(buildScene());
    host.advanceFrames(1);
    BoundedTarget target(host);
    std::istringstream in(text);
    int status = engine::runScript(in, "fuzz.script", target);
    fuzzCheck(status == 0 || status == 1 || status == 2, "a script ends with status 0, 1 or 2");

    host.runScene(engine::Scene::create());
    host.advanceFrames(2);
    for (const auto& entry : std::filesystem::directory_iterator("."))
        std::filesystem::remove_all(entry.path());
    return 0;
}
