#include "shell/save_notice.h"

#include <algorithm>

#include "assets/resources.h"
#include "assets/screen_texts.h"
#include "engine/label.h"
#include "engine/persistent_store.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace saveNotice {

const char* const kText = assets::kSaveFailedNotice;

namespace {

// A dark strip across the bottom of the visible area with the text in white: the screens keep
// their buttons at the top and in the middle.
engine::Node* makeNotice() {
    engine::Runtime& runtime = engine::runtime();
    engine::Size visible = runtime.getVisibleSize();
    engine::Vec2 origin = runtime.getVisibleOrigin();
    engine::Label* text = engine::Label::createWithBMFont(assets::kFont, kText);
    engine::Size textSize = text->getContentSize();
    float scale = textSize.width > 0 ? std::min(1.0f, visible.width * 0.92f / textSize.width) : 1;
    float height = textSize.height * scale + visible.width * 0.04f;
    auto* strip = engine::ColorLayer::create(engine::Color(24, 24, 24, 255), visible.width, height);
    strip->setOpacity(235);
    strip->setPosition(origin.x, origin.y);
    strip->setName("SAVE_NOTICE");
    text->setScale(scale);
    text->setPosition(visible.width / 2, height / 2);
    strip->addChild(text);
    return strip;
}

void onFlush(bool wrote) {
    engine::Runtime& runtime = engine::runtime();
    if (wrote) {
        runtime.setNotice(nullptr);
    } else if (!runtime.getNotice()) {
        runtime.setNotice(makeNotice());
    }
}

}  // namespace

void install() { engine::PersistentStore::shared().setFlushListener(onFlush); }

bool isShown() { return engine::runtime().getNotice() != nullptr; }

}  // namespace saveNotice
