/*
 * Lays out the screen on which a game is set up and keeps the choices in the persistent store,
 * where the next game reads them. A slider has two stored values: its position under a key of this
 * file, and the meaning of that position under a newGameKeys key. Drawing a slider ends in
 * restoreSlider, which moves it to the stored position, snaps it to a table row and stores both
 * values; releasing a dragged slider goes through the same snapAndStore. The start button
 * therefore hands nothing over and just runs the scene of the game mode.
 */
#include "menus/setup_scene.h"

#include "engine/persistent_store.h"
#include "engine/runtime.h"
#include "engine/sprite.h"
#include "menus/menu_layout.h"
#include "menus/setup_snapping.h"
#include "rules/board.h"
#include "services/audio.h"
#include "shell/scene_handler.h"
#include "shell/scene_ids.h"
#include "state/difficulty_names.h"
#include "state/game_data.h"
#include "state/new_game_keys.h"
#include "state/time_control_text.h"

namespace {

// These strings are the names under which positions are kept. With another spelling getInt would
// not find the kept position and would return 0, and the slider would start from there.
const char* const kKeyColor = "KEY_COLOR";
const char* const kKeyDifficulty = "KEY_DIFFICUTY";
// Written beside the difficulty position by the five-stop slider: its position is the choice,
// whatever level was saved since (the game state writes back the level of its last game).
const char* const kKeyDifficultyStops = "KEY_DIFFICUTY_STOPS";
// Goes together with the rows of setupSnapping::kDifficulty and the five marks in drawDifficulty.
// When the stored number differs from it, the position is checked against the stored level.
constexpr int kDifficultyStops = 5;
const char* const kKeyTimeLimit = "KEY_TIME_LIMIT";
const char* const kKeyIncrement = "KEY_INCREMENT";

constexpr int kContentZ = 3;
constexpr int kButtonZ = 4;
constexpr float kQueenGap = 100;
constexpr float kMarkScale = 0.5f;
constexpr float kTimeControlScale = 0.7f;

// Sets the slider to the snapped position of its percentage and returns that row.
template <std::size_t N>
const setupSnapping::Row& snap(engine::Slider* slider, const setupSnapping::Row (&table)[N]) {
    // The raw percentage is replaced by the row's position, so the ball, the spoken words and the
    // values stored by the caller come from one row.
    const setupSnapping::Row& row = setupSnapping::rowFor(table, slider->getPercent());
    slider->setPercent(row.position);
    slider->accessible().value = row.words;
    return row;
}

// Keyboard focus and screen readers step the slider from one snapped position to the next.
template <std::size_t N>
void nameSlider(engine::Slider* slider, const char* name, const setupSnapping::Row (&table)[N]) {
    slider->accessible().name = name;
    slider->accessible().steps.clear();
    for (const setupSnapping::Row& row : table) slider->accessible().steps.push_back(row.position);
}

}  // namespace

// If the layer cannot be made, the caller still gets a scene, but an empty one.
engine::Scene* SetupScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (SetupScene* layer = create()) scene->addChild(layer);
    return scene;
}

SetupScene* SetupScene::create() { return engine::createNode<SetupScene>(); }

bool SetupScene::init() {
    if (!Layer::init()) return false;
    verticalScale_ = menuLayout::verticalScale();
    drawAll();
    return true;
}

// The callbacks set values in the store without flushing it; that is done here, when the screen is
// destroyed.
SetupScene::~SetupScene() { engine::PersistentStore::shared().flush(); }

// Drawing also stores, since restoring a slider writes its row back. In other modes than against
// the computer there is no difficulty slider, and the stored level stays untouched.
void SetupScene::drawAll() {
    drawBG();
    drawPlayerColor();
    drawTimeLimit();
    drawIncrement();
    if (GameData::getInstance()->getGameMode() == sceneIds::kAgainstComputer) drawDifficulty();
    drawButton();
}

void SetupScene::drawBG() {
    menuLayout::addBackground(this, verticalScale_);
    menuLayout::addTopBar(this, "Game Setup", verticalScale_);
}

void SetupScene::drawPlayerColor() {
    const float h = engine::runtime().getVisibleSize().height;

    engine::Label* caption = menuLayout::label("Player color");
    caption->setPosition(menuLayout::kCentreX, 0.8f * h);
    addChild(caption, kContentZ);

    engine::Slider* slider = makeSlider(assets::frames::kSliderBarShort, 0.7f * h, kTagColorSlider);
    nameSlider(slider, "Player color", setupSnapping::kColor);
    const float halfWidth = slider->getContentSize().width / 2;

    // With a slider 400 wide the queens stand 200 + 100 = 300 units to either side of the centre,
    // white on the left and black on the right.
    engine::Sprite* white = engine::Sprite::createWithFrameName(assets::pieceFrame(QUEEN, true));
    white->setPosition(menuLayout::kCentreX - halfWidth - kQueenGap, 0.7f * h);
    addChild(white, kContentZ);

    engine::Sprite* black = engine::Sprite::createWithFrameName(assets::pieceFrame(QUEEN, false));
    black->setPosition(menuLayout::kCentreX + halfWidth + kQueenGap, 0.7f * h);
    addChild(black, kContentZ);

    restoreSlider(slider);
}

void SetupScene::drawTimeLimit() {
    const float h = engine::runtime().getVisibleSize().height;

    engine::Label* caption = menuLayout::label("Time Limit");
    caption->setPosition(menuLayout::kCentreX, 0.615f * h);
    addChild(caption, kContentZ);

    engine::Slider* slider = makeSlider(assets::frames::kSliderBarLong, 0.535f * h, kTagTimeSlider);
    nameSlider(slider, "Time Limit", setupSnapping::kTimeLimit);

    drawMarks({"No", "5'", "15'", "30'", "60'"}, slider->getContentSize().width, 0.49f * h);

    restoreSlider(slider);
}

void SetupScene::drawIncrement() {
    const float h = engine::runtime().getVisibleSize().height;

    engine::Slider* slider =
        makeSlider(assets::frames::kSliderBarShort, 0.435f * h, kTagIncrementSlider);
    nameSlider(slider, "Increment", setupSnapping::kIncrement);
    const float width = slider->getContentSize().width;

    drawMarks({"+0", "+2", "+5", "+10"}, width, 0.395f * h);

    // Beside the slider's right end, where the colour slider has its black queen.
    timeControl_ = menuLayout::label("");
    timeControl_->setPosition(menuLayout::kCentreX + width / 2 + kQueenGap, 0.435f * h);
    timeControl_->setScale(kTimeControlScale);
    timeControl_->setName(kTimeControlName);
    addChild(timeControl_, kContentZ);

    // Comes after timeControl_ is set, because the restore ends in showTimeControl, which fills
    // the empty label. By now drawTimeLimit has stored the time limit shown there.
    restoreSlider(slider);
}

void SetupScene::showTimeControl() {
    // drawTimeLimit restores its slider before drawIncrement has made the label, so that call
    // finds none.
    if (timeControl_ == nullptr) return;
    engine::PersistentStore& store = engine::PersistentStore::shared();
    // Reads the store, not the sliders, so a callback must store its value before calling
    // showTimeControl. A missing time limit is passed as -1, a missing increment as 0.
    timeControl_->setText(timeControlText(store.getInt(newGameKeys::kTimeLimit, -1),
                                          store.getInt(newGameKeys::kIncrement, 0)));
}

void SetupScene::drawDifficulty() {
    const float h = engine::runtime().getVisibleSize().height;

    engine::Label* caption = menuLayout::label("Difficuty");
    caption->setPosition(menuLayout::kCentreX, 0.35f * h);
    addChild(caption, kContentZ);

    engine::Slider* slider =
        makeSlider(assets::frames::kSliderBarLong, 0.25f * h, kTagDifficultySlider);
    // The caption's own spelling would be read out as it stands.
    nameSlider(slider, "Difficulty", setupSnapping::kDifficulty);

    drawMarks({difficultyNames::kNames[0], difficultyNames::kNames[1], difficultyNames::kNames[2],
               difficultyNames::kNames[3], difficultyNames::kNames[4]},
              slider->getContentSize().width, 0.2f * h);

    restoreSlider(slider);
}

void SetupScene::drawButton() {
    const float h = engine::runtime().getVisibleSize().height;
    auto listener = [this](engine::Node* sender, engine::WidgetEvent type) {
        buttonTouchEventListener(sender, type);
    };

    engine::Button* back = menuLayout::pushButton(assets::frames::kBackButton);
    back->setAnchorPoint(engine::Vec2(0, 0));
    back->setPosition(20, 0.02f * h);
    back->setTag(kTagBack);
    back->addTouchEventListener(listener);
    addChild(back, kButtonZ);

    engine::Button* start = menuLayout::pushButton(assets::frames::kStartButton);
    start->setAnchorPoint(engine::Vec2(0.5f, 0));
    start->setPosition(menuLayout::kCentreX, 0.02f * h);
    start->setTag(kTagStart);
    start->addTouchEventListener(listener);
    addChild(start, kButtonZ);
}

void SetupScene::sliderTouchEventListener(engine::Node* sender, engine::WidgetEvent type) {
    if (type == engine::WidgetEvent::Cancelled) {
        // The ball was dragged but nothing is chosen: it goes back to the stored choice, so
        // that the screen never shows another choice than the one the next game reads.
        returnToStoredPosition(static_cast<engine::Slider*>(sender));
        return;
    }
    if (type != engine::WidgetEvent::Ended) return;
    Audio::getInstance()->playEffect(menuLayout::kButtonSound);
    snapAndStore(static_cast<engine::Slider*>(sender));
}

void SetupScene::playerColorCallback(engine::Slider* slider) {
    const setupSnapping::Row& row = snap(slider, setupSnapping::kColor);
    engine::PersistentStore& store = engine::PersistentStore::shared();
    store.setInt(kKeyColor, row.position);
    store.setBool(newGameKeys::kColor, row.value != 0);
}

// Besides position and level it writes the number of stops, which tells returnToStoredPosition to
// take the position as it is.
void SetupScene::difficutyCallback(engine::Slider* slider) {
    const setupSnapping::Row& row = snap(slider, setupSnapping::kDifficulty);
    engine::PersistentStore& store = engine::PersistentStore::shared();
    store.setInt(kKeyDifficulty, row.position);
    store.setInt(kKeyDifficultyStops, kDifficultyStops);
    store.setInt(newGameKeys::kDifficulty, row.value);
}

void SetupScene::timeLimitCallback(engine::Slider* slider) {
    const setupSnapping::Row& row = snap(slider, setupSnapping::kTimeLimit);
    engine::PersistentStore& store = engine::PersistentStore::shared();
    store.setInt(kKeyTimeLimit, row.position);
    store.setInt(newGameKeys::kTimeLimit, row.value);
    showTimeControl();
}

void SetupScene::incrementCallback(engine::Slider* slider) {
    const setupSnapping::Row& row = snap(slider, setupSnapping::kIncrement);
    engine::PersistentStore& store = engine::PersistentStore::shared();
    store.setInt(kKeyIncrement, row.position);
    store.setInt(newGameKeys::kIncrement, row.value);
    showTimeControl();
}

void SetupScene::buttonTouchEventListener(engine::Node* sender, engine::WidgetEvent type) {
    if (type != engine::WidgetEvent::Ended) return;
    Audio::getInstance()->playEffect(menuLayout::kButtonSound);
    switch (sender->getTag()) {
        case kTagStart:
            // Game modes double as scene ids, so the mode itself names the scene to run.
            SceneHandler::getInstance()->runSceneWithID(GameData::getInstance()->getGameMode());
            break;
        case kTagBack:
            SceneHandler::getInstance()->runSceneWithID(sceneIds::kMainMenu);
            break;
        default:
            break;
    }
}

engine::Slider* SetupScene::makeSlider(const char* bar, float y, int tag) {
    engine::Slider* slider = engine::Slider::create(bar, assets::frames::kSliderThumb);
    slider->setPosition(menuLayout::kCentreX, y);
    // The tag decides which key is read and which callback stores, so it must be set before
    // restoreSlider is called.
    slider->setTag(tag);
    slider->addTouchEventListener([this](engine::Node* sender, engine::WidgetEvent type) {
        sliderTouchEventListener(sender, type);
    });
    addChild(slider, kContentZ);
    return slider;
}

// Spreads the marks evenly from one end of the slider to the other. Five marks on a width of 400
// stand at -200, -100, 0, 100 and 200 from the centre. At least two marks are needed, since the
// width is divided by their number less one.
void SetupScene::drawMarks(std::initializer_list<const char*> marks, float sliderWidth, float y) {
    const int gaps = static_cast<int>(marks.size()) - 1;
    int i = 0;
    for (const char* text : marks) {
        engine::Label* mark = menuLayout::label(text);
        mark->setPosition(menuLayout::kCentreX - sliderWidth / 2 + i * sliderWidth / gaps, y);
        mark->setScale(kMarkScale);
        addChild(mark, kContentZ);
        ++i;
    }
}

// Snapping after the move corrects a stored position that lies between two rows, and fills in the
// newGameKeys value even if the player touches nothing.
void SetupScene::restoreSlider(engine::Slider* slider) {
    returnToStoredPosition(slider);
    snapAndStore(slider);
}

void SetupScene::returnToStoredPosition(engine::Slider* slider) {
    // A tag not named here falls to the time limit's key, so a new slider needs its own line here
    // and its own case in snapAndStore.
    const char* key = slider->getTag() == kTagColorSlider        ? kKeyColor
                      : slider->getTag() == kTagDifficultySlider ? kKeyDifficulty
                      : slider->getTag() == kTagIncrementSlider  ? kKeyIncrement
                                                                 : kKeyTimeLimit;
    engine::PersistentStore& store = engine::PersistentStore::shared();
    int position = store.getInt(key, 0);
    // Without the five-stop number (a missing one reads as 0, not 5) the position may stand for
    // another level than the stored one. If its row gives a different value, the position is
    // looked up from the stored level instead. restoreSlider then stores the number, so later
    // calls skip this step.
    if (slider->getTag() == kTagDifficultySlider &&
        store.getInt(kKeyDifficultyStops, 0) != kDifficultyStops) {
        int stored = store.getInt(newGameKeys::kDifficulty, 0);
        if (setupSnapping::rowFor(setupSnapping::kDifficulty, position).value != stored)
            position = setupSnapping::positionOfValue(setupSnapping::kDifficulty, stored, position);
    }
    // Moves the ball and nothing else: after a cancelled drag the store and the spoken words are
    // unchanged and still belong to this position.
    slider->setPercent(position);
}

void SetupScene::snapAndStore(engine::Slider* slider) {
    switch (slider->getTag()) {
        case kTagColorSlider:
            playerColorCallback(slider);
            break;
        case kTagDifficultySlider:
            difficutyCallback(slider);
            break;
        case kTagTimeSlider:
            timeLimitCallback(slider);
            break;
        case kTagIncrementSlider:
            incrementCallback(slider);
            break;
        default:
            break;
    }
}
