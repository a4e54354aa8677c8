// Walks a scene tree into a display list and draws that through a drawing backend. Opacity is
// inherited down the tree; clipping nodes clip their children to their content. What lies under
// an opaque picture or fill that covers the whole canvas is left out of the list, and a host can
// compare two lists to skip a frame that would draw the same pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/drawing_backend.h"
#include "engine/geometry.h"

namespace engine {

class Node;
class Texture;
class View;

struct DrawCommand {
    enum class Kind : std::uint8_t { Picture, Fill };
    Kind kind = Kind::Fill;
    Texture* texture = nullptr;
    std::uint64_t textureSerial = 0;  // tells apart two textures at one address
    PixelRect source;
    Rect local;
    Affine toScreen;
    float alpha = 1;
    Color color;  // the tint of a picture, the colour of a fill
    bool clipped = false;
    PixelRect clip;
    bool operator==(const DrawCommand& o) const;
};

using DisplayList = std::vector<DrawCommand>;

class Painter {
  public:
    Painter(DrawingBackend& backend, const View& view);

    // Records the tree and draws it: black, the bands beside the canvas, the list.
    void paint(Node* root);
    // The display list of the tree (the bands first), with what a cover hides left out.
    void record(Node* root, DisplayList& out);
    // Draws a list on the backend, after clearing to black. On a backend that draws on the
    // processor, the clear is left out when the list's first picture or fill after the bands
    // covers the canvas, and so are the pixels of a command that a later one hides opaquely.
    void replay(const DisplayList& list);

    // A rectangle of texture pixels (origin top left) shown on `local` (content units) of a node.
    void drawPicture(Texture& texture, int srcX, int srcY, int srcW, int srcH, const Rect& local,
                     const Affine& world, float alpha, Color tint);
    void fillRect(const Rect& local, const Affine& world, Color color, float alpha);

  private:
    void visit(Node* node, const Affine& parentWorld, float parentAlpha);
    void push(DrawCommand c);
    bool covers(const DrawCommand& c) const;
    bool coversFrame(const DisplayList& list) const;

    DrawingBackend& backend_;
    const View& view_;
    Affine toScreen_;
    PixelRect canvas_;
    std::vector<PixelRect> bandRects_;  // where the frame is wider or taller than the canvas
    std::vector<PixelRect> clips_;
    DisplayList* list_ = nullptr;
    std::size_t cover_ = 0;  // index of the last covering command after the bands
};

}  // namespace engine
