/*
 * Turns the result of each store flush into a notice on the runtime. install registers onFlush as
 * the listener; a failed flush builds the notice and a successful one takes it away.
 */
#include "shell/save_notice.h"

#include <algorithm>
#include <string>
#include <vector>

#include "assets/resources.h"
#include "assets/screen_texts.h"
#include "engine/label.h"
#include "engine/persistent_store.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace saveNotice {

const char* const kText = assets::kSaveFailedNotice;

namespace {

// As the page shows it (white lines, centred, on a red box inset from the sides), across the
// bottom of the visible area: the screens keep their buttons at the top and in the middle.
engine::Node* makeNotice() {
    engine::Runtime& runtime = engine::runtime();
    engine::Size visible = runtime.getVisibleSize();
    engine::Vec2 origin = runtime.getVisibleOrigin();
    std::vector<engine::Label*> lines;
    std::string text = kText;
    // Cuts the text at its line breaks. "a\nb" gives "a" from 0 and "b" from 2, then at is 4 and
    // the loop ends. The <= keeps an empty last line, so even an empty text gives one label.
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(engine::Label::createWithBMFont(assets::kFont, text.substr(at, end - at)));
        at = end + 1;
    }
    float widest = 0, lineHeight = 0;
    for (engine::Label* line : lines) {
        widest = std::max(widest, line->getContentSize().width);
        lineHeight = std::max(lineHeight, line->getContentSize().height);
    }
    float boxWidth = visible.width * 0.84f;
    float padding = visible.width * 0.02f;
    float scale = widest > 0 ? std::min(1.0f, (boxWidth - 2 * padding) / widest) : 1;
    float height = lineHeight * scale * static_cast<float>(lines.size()) + 2 * padding;
    auto* box = engine::ColorLayer::create(engine::Color(150, 30, 20, 230), boxWidth, height);
    box->setPosition(origin.x + (visible.width - boxWidth) / 2, origin.y + padding);
    box->setName("SAVE_NOTICE");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i]->setScale(scale);
        // y grows upwards, so the first line gets the highest place. Two lines of scaled height 30
        // with padding 20 make a box 100 high, with line centres at 65 and 35.
        lines[i]->setPosition(
            boxWidth / 2, height - padding - lineHeight * scale * (static_cast<float>(i) + 0.5f));
        box->addChild(lines[i]);
    }
    return box;
}

void onFlush(bool wrote) {
    engine::Runtime& runtime = engine::runtime();
    if (wrote) {
        runtime.setNotice(nullptr);
    } else if (!runtime.getNotice()) {
        // A notice already up stays, so repeated failures do not build it again.
        runtime.setNotice(makeNotice());
    }
}

}  // namespace

void install() { engine::PersistentStore::shared().setFlushListener(onFlush); }

}  // namespace saveNotice
