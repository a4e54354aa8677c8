// Draws a scene tree with an SDL renderer (the software renderer in memory, for every host).
// Opacity is inherited down the tree; clipping nodes clip their children to their content.
#pragma once

#include <vector>

#include "engine/geometry.h"

struct SDL_Renderer;

namespace engine {

class Node;
class Texture;
class View;

class Painter {
public:
    Painter(SDL_Renderer* renderer, const View& view);

    // Clears to black and draws the tree.
    void paint(Node* root);

    // A rectangle of texture pixels (origin top left) shown on `local` (content units) of a node.
    void drawPicture(Texture& texture, int srcX, int srcY, int srcW, int srcH, const Rect& local, const Affine& world,
                     float alpha, Color tint);
    void fillRect(const Rect& local, const Affine& world, Color color, float alpha);

private:
    void visit(Node* node, const Affine& parentWorld, float parentAlpha);
    void applyClip();

    SDL_Renderer* renderer_;
    const View& view_;
    Affine toScreen_;
    struct PixelRect {
        int x, y, w, h;
    };
    std::vector<PixelRect> clips_;
};

}  // namespace engine
