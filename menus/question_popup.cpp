/*
 * Shows a modal question with one or two answers and reports the choice once through a callback,
 * true for the first answer and false for the second. Button taps and Escape meet in answer, which
 * closes the popup and then runs the callback.
 */
#include "menus/question_popup.h"

#include "engine/runtime.h"
#include "engine/widgets.h"
#include "menus/menu_layout.h"
#include "services/audio.h"

namespace {

namespace dialog = menuLayout::dialog;
// A question of one line stands between the two lines' places.
constexpr float kOneLineY = 205;

}  // namespace

QuestionPopup* QuestionPopup::createPopup(const Question& question,
                                          std::function<void(bool)> answer) {
    // init draws from question_, so the fields are filled before it runs. A popup whose init fails
    // is deleted here, as autorelease has not taken it over yet.
    QuestionPopup* popup = new QuestionPopup();
    popup->question_ = question;
    popup->answer_ = std::move(answer);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool QuestionPopup::init() {
    if (!Layer::init()) return false;
    drawAll();
    engine::KeyListener keys;
    keys.onKey = [this](const engine::KeyPress& press) {
        if (!press.is("Escape")) return false;
        // With two answers Escape gives the second (false); with a single answer it gives that one
        // (true).
        answer(question_.second.normal == nullptr);
        return true;
    };
    setKeyListener(keys);
    return true;
}

void QuestionPopup::drawAll() {
    const engine::Size visible = engine::runtime().getVisibleSize();
    addChild(engine::ColorLayer::create(engine::Color(0, 0, 0, dialog::kDimmerOpacity),
                                        visible.width, visible.height),
             0);
    // Nothing under the dialog takes a touch while the question stands.
    engine::Widget* catcher = engine::Widget::create();
    catcher->setAnchorPoint(engine::Vec2(0, 0));
    catcher->setContentSize(visible);
    // The catcher has no listener, so a tap beside the dialog leaves the question open.
    catcher->setTouchEnabled(true);
    addChild(catcher, 1);

    engine::Sprite* dialog = engine::Sprite::createWithFrameName(assets::frames::kPopupBackground);
    dialog->setPosition(visible.width / 2, visible.height / 2);
    dialog->setName(kDialogName);
    if (question_.turned) dialog->setRotation(180);
    addChild(dialog, 2);

    const bool twoLines = !question_.secondLine.empty();
    engine::Label* first = menuLayout::label(question_.firstLine);
    // A lone line stands at 205, halfway between 235 and 175.
    first->setPosition(dialog::kCentreX, twoLines ? dialog::kFirstLineY : kOneLineY);
    first->setScale(dialog::kLineScale);
    dialog->addChild(first, 1);
    if (twoLines) {
        engine::Label* second = menuLayout::label(question_.secondLine);
        second->setPosition(dialog::kCentreX, dialog::kSecondLineY);
        second->setScale(dialog::kLineScale);
        dialog->addChild(second, 1);
    }

    const bool oneAnswer = question_.second.normal == nullptr;
    struct Answer {
        const assets::ButtonFrames* frames;
        float x;
        int tag;
    };
    for (const Answer& a :
         {Answer{&question_.first, oneAnswer ? dialog::kCentreX : dialog::kFirstButtonX,
                 kTagFirstAnswer},
          Answer{&question_.second, dialog::kSecondButtonX, kTagSecondAnswer}}) {
        // With one answer, the first button stands at 281.5 instead of 152.5 and the second entry
        // is skipped here.
        if (a.frames->normal == nullptr) continue;
        engine::Button* button = menuLayout::pushButton(*a.frames);
        button->setPosition(a.x, dialog::kButtonsY);
        button->setTag(a.tag);
        button->addTouchEventListener([this](engine::Node* sender, engine::WidgetEvent type) {
            if (type != engine::WidgetEvent::Ended) return;
            Audio::getInstance()->playEffect(menuLayout::kButtonSound);
            answer(sender->getTag() == kTagFirstAnswer);
        });
        dialog->addChild(button, 0);
    }
}

void QuestionPopup::answer(bool first) {
    // The popup lives on until the end of the frame after closePopup, so another tap or Escape may
    // still arrive; only the first counts.
    if (answered_) return;
    answered_ = true;
    // The callback is moved into a local and run last, so it no longer depends on the popup's
    // field and finds the popup already closed. An empty callback is skipped.
    std::function<void(bool)> run = std::move(answer_);
    menuLayout::closePopup(this);
    if (run) run(first);
}
