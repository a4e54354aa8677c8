// The verdicts of a game's analysis as one short line of text, to be kept beside a saved game so
// that the analysis is not run twice (and an unfinished one goes on where it stopped):
//   "analysis 1 N" and then one word per position, "SCORE:MOVE:DEPTH" (the score from Team 1's
//   side, the engine's move in SAN with Team 1 on rank 1, "-" for none) or "?" for a position
//   not evaluated yet.
#pragma once

#include <string>
#include <vector>

#include "rules/review/game_analysis.h"

std::string analysisText(const AnalysisPlan& plan, const std::vector<PositionVerdict>& verdicts);

// The verdicts of text for the positions of plan. False with a one-line reason, and verdicts
// untouched, when the text is damaged or belongs to another game (a count that differs, a move
// that is not legal where it stands, a score out of range).
bool readAnalysisText(const std::string& text, const AnalysisPlan& plan,
                      std::vector<PositionVerdict>* verdicts, std::string* error);
