// The engine demo: a theme's board with every piece in its starting square, a caption, page buttons
// that step through the eleven themes, and a strip of the theme's twelve piece pictures.
#pragma once

#include <vector>

#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/widgets.h"

class DemoLayer : public engine::Layer {
  public:
    explicit DemoLayer(int theme) : theme_(theme) {}
    static engine::Scene* createScene(int theme);
    bool init() override;

  private:
    void drawBoard();
    void drawPieces();
    void drawCaption();
    void drawButtons();
    void drawStrip();
    void buttonTouchEventListener(engine::Node* sender, engine::WidgetEvent event);
    void pieceTouched(engine::Sprite* piece);
    void changeTheme(int theme);
    void loadTheme(int theme);
    void unloadTheme(int theme);

    int theme_;
    float height_ = 0;
    engine::Sprite* board_ = nullptr;
    engine::Label* caption_ = nullptr;
    engine::ListView* strip_ = nullptr;
    std::vector<engine::Sprite*> pieces_;       // children of the layer
    std::vector<engine::Sprite*> stripPieces_;  // children of the strip's items
    std::vector<engine::Button*> buttons_;
};
