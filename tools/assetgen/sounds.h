// The sound effects, synthesised: "button.mp3", "move.wav", "touch.wav", "capture.wav",
// "check.wav", "Win.mp3", "Lose.mp3". 44.1 kHz mono; WAV as 16-bit PCM, MP3 through LAME.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

inline constexpr int kSampleRate = 44100;

std::vector<float> synthButton();
std::vector<float> synthMove();
std::vector<float> synthTouch();
std::vector<float> synthCapture();
std::vector<float> synthCheck();
std::vector<float> synthWin();
std::vector<float> synthLose();

void writeWav(const std::string& path, const std::vector<float>& samples);
void writeMp3(const std::string& path, const std::vector<float>& samples);
// Writes all of them into dir.
void writeSounds(const std::string& dir);

}  // namespace assetgen
