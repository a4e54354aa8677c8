// Walks a scene tree and draws it through a drawing backend. Opacity is inherited down the tree;
// clipping nodes clip their children to their content.
#pragma once

#include <vector>

#include "engine/drawing_backend.h"
#include "engine/geometry.h"

namespace engine {

class Node;
class Texture;
class View;

class Painter {
  public:
    Painter(DrawingBackend& backend, const View& view);

    // Clears to black, fills the bands beside the canvas and draws the tree.
    void paint(Node* root);

    // A rectangle of texture pixels (origin top left) shown on `local` (content units) of a node.
    void drawPicture(Texture& texture, int srcX, int srcY, int srcW, int srcH, const Rect& local,
                     const Affine& world, float alpha, Color tint);
    void fillRect(const Rect& local, const Affine& world, Color color, float alpha);

  private:
    void visit(Node* node, const Affine& parentWorld, float parentAlpha);
    void applyClip();

    DrawingBackend& backend_;
    const View& view_;
    Affine toScreen_;
    std::vector<PixelRect> clips_;
};

}  // namespace engine
