// A new screen shape during a game (a phone turned, a browser toolbar shown or hidden): the play
// screen is built again for it, and the game goes on where it was, saved and restored as the
// Continue popup does. Only when nothing is under way: no move sliding, no selection or drag, no
// popup or promotion choice, not the computer's turn, not the result page.
#pragma once

namespace shapeRefit {

// Builds the running play screen again (`sceneId`, its game mode) for the view's shape; false,
// with nothing done, when there is no play screen or something is under way.
bool layOutRunningGameAgain(int sceneId);
// True while a play screen is being built again: it is the same game, so no new game is counted.
bool isLayingOutAgain();

}  // namespace shapeRefit
