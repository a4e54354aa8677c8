// Loading the resources the game names: search paths, the five sound effects, the theme atlases
// and the shared Menu atlas, and the texture key.
#pragma once

void addSearchPath();
void preLoadAudio();
// The current theme's atlases, then every shared atlas.
void preLoadImage();
// Adds the theme's piece atlas, then its board atlas, to the atlas cache.
void preLoadTheme(const int& themeIndex);
// Removes the same two atlases, piece atlas first.
void unLoadTheme(const int& themeIndex);
void setKeyForUnzipImages();
