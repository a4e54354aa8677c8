/*
 * Holds the colours, surface kinds and noise seeds of the seven board looks in one constant table
 * and hands out an entry by its number, counted from 1.
 */
#include "board_themes.h"

#include <stdexcept>

namespace assetgen {

const BoardTheme& boardTheme(int n) {
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference. Values are matched to the fields by position, so a new field in the struct needs
    // its value at the same place in each row. The second argument of rgb is the opacity, which
    // drawing code may scale further: a panel line of 0.35 becomes a divider of 0.315. The number
    // closing each row seeds the textures.
    static const BoardTheme themes[] = {
        // 1: wood (maple and walnut in a mahogany frame on a dark wood table)
        {rgb(0xeccb9a), rgb(0xa86e3f), Surface::Wood, rgb(0x6b3a1e), rgb(0x3f1f0d), Surface::Wood,
         rgb(0x4b2c18), rgb(0x3a2112), rgb(0x26150b), Surface::Wood, rgb(0xffd34d, 0.5f),
         {rgb(0xa8703e), rgb(0x6e4022), rgb(0x2c170a), rgb(0xfff1d6), 18},
         rgb(0x1a0d05, 0.55f), rgb(0xf0c890, 0.35f), 101},
        // 2: blue
        {rgb(0xe3ecf6), rgb(0x7196c4), Surface::Smooth, rgb(0x2f4c7a), rgb(0x17294a),
         Surface::Smooth, rgb(0x284a7e), rgb(0x1b3560), rgb(0x0d1c38), Surface::Smooth,
         rgb(0x6fe3ff, 0.5f), {rgb(0x4f7fc0), rgb(0x2a4f87), rgb(0x0f203d), rgb(0xffffff), 18},
         rgb(0x06102a, 0.55f), rgb(0xa8c8f0, 0.35f), 202},
        // 3: green
        {rgb(0xeeeed2), rgb(0x769656), Surface::Smooth, rgb(0x3f5e2c), rgb(0x233a17),
         Surface::Smooth, rgb(0x3d5e33), rgb(0x2c4824), rgb(0x172a13), Surface::Pattern,
         rgb(0xf6f669, 0.5f), {rgb(0x7aa556), rgb(0x4c7433), rgb(0x1c3010), rgb(0xffffff), 18},
         rgb(0x0b1a06, 0.55f), rgb(0xd4e8b0, 0.35f), 303},
        // 4: orange
        {rgb(0xfde8cc), rgb(0xe08a45), Surface::Smooth, rgb(0xa04f1c), rgb(0x62280a),
         Surface::Smooth, rgb(0xa85424), rgb(0x7d3a15), rgb(0x4a1e08), Surface::Smooth,
         rgb(0xfff176, 0.5f), {rgb(0xf0954a), rgb(0xc0601f), rgb(0x5a2608), rgb(0xffffff), 18},
         rgb(0x2e1002, 0.5f), rgb(0xffd0a0, 0.35f), 404},
        // 5: gray pattern
        {rgb(0xdadada), rgb(0x8a8c90), Surface::Pattern, rgb(0x505358), rgb(0x2a2c30),
         Surface::Pattern, rgb(0x56595f), rgb(0x3e4146), rgb(0x222428), Surface::Pattern,
         rgb(0x8fd3ff, 0.5f), {rgb(0x7d8289), rgb(0x51555b), rgb(0x1c1e21), rgb(0xffffff), 18},
         rgb(0x0c0d0f, 0.55f), rgb(0xd8dce2, 0.3f), 505},
        // 6: red
        {rgb(0xf5e1dc), rgb(0xb8484c), Surface::Smooth, rgb(0x7d1a20), rgb(0x46090d),
         Surface::Smooth, rgb(0x7a1f24), rgb(0x5a1418), rgb(0x2e070a), Surface::Smooth,
         rgb(0xffd54f, 0.5f), {rgb(0xd0545a), rgb(0x962a30), rgb(0x42080c), rgb(0xffffff), 18},
         rgb(0x200305, 0.55f), rgb(0xffc0c0, 0.3f), 606},
        // 7: gray
        {rgb(0xe6e6e6), rgb(0xa2a4a7), Surface::Smooth, rgb(0x5e6064), rgb(0x37393c),
         Surface::Smooth, rgb(0x6c6f74), rgb(0x515459), rgb(0x2f3134), Surface::Smooth,
         rgb(0x7fe0a0, 0.5f), {rgb(0x8e9298), rgb(0x61656b), rgb(0x232528), rgb(0xffffff), 18},
         rgb(0x121315, 0.5f), rgb(0xe0e2e6, 0.3f), 707},
    };
    // Checked before the table is indexed. The 7 has to match the number of rows: an added row
    // stays unreachable until it is raised.
    if (n < 1 || n > 7) throw std::runtime_error("board atlas number out of range");
    // Board 1 is row 0 and board 7 is row 6.
    return themes[n - 1];
}

}  // namespace assetgen
