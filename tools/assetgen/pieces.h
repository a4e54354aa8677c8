// The twelve piece pictures of a piece atlas, drawn from chess glyphs in one of seven styles.
#pragma once

#include <string>

#include "atlas.h"
#include "image.h"

namespace assetgen {

enum class PieceKind { Pawn, Rook, Knight, Bishop, Queen, King };

inline constexpr int kPieceFrameHeight = 90;  // design units; widths follow the glyph, at most 90

// Draws one piece of style 1..7 (the piece atlas number); heightPx is the frame height in pixels.
Image drawPiece(int style, PieceKind kind, bool white, int heightPx);
// Adds the twelve frames of the style to the atlas.
void addPieceFrames(Atlas& atlas, int style);
std::string pieceFrameName(PieceKind kind, bool white);

}  // namespace assetgen
