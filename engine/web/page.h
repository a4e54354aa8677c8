// The page functions of browser_host.js, called from the browser host's C++ side.
#pragma once

#include <string>

extern "C" {
void passant_page_start(int* width, int* height);
int passant_page_hidden();
// 1 when the page's media queries tell the player's wish: 0 less motion, 1 more contrast.
int passant_page_prefers(int which);

void passant_canvas_clear();
void passant_canvas_done();
void passant_canvas_clip(int on, int x, int y, int w, int h);
void passant_canvas_picture(int image, int sx, int sy, int sw, int sh, float a, float b, float c,
                            float d, float e, float f, float w, float h, float alpha, int tint);
void passant_canvas_fill(float a, float b, float c, float d, float e, float f, float x, float y,
                         float w, float h, int rgb, float alpha);
int passant_canvas_save(const char* path);

int passant_image_open(const char* path, int* width, int* height);
void passant_image_close(int image);
// 0: decoded, 1: on its way, 2: it cannot be fetched now or cannot be decoded.
int passant_image_state(int image);

int passant_frame_list_read(const char* text);
char* passant_frame_list_text(int index, int field);

int passant_store_read();
int passant_store_changed();
char* passant_store_text(int index, int field);
void passant_store_begin();
void passant_store_put(const char* key, int type, const char* text);
int passant_store_commit();

int passant_sound_preload(const char* path);
unsigned passant_sound_play(const char* path, int loop, float pitch, float pan, float gain);
void passant_sound_stop_all();
void passant_music_play(const char* path, int loop);
void passant_music_stop();
void passant_music_pause();
void passant_music_resume();
void passant_music_volume(float volume);

void passant_open_url(const char* url);
// The browser's prompt: the text given, or null when cancelled.
char* passant_ask_text(const char* question, const char* initial);
void passant_clipboard_write(const char* text);
int passant_share(const char* title, const char* text, const char* url);
}

namespace engine {
namespace page {

// Takes a string that the page allocated (nullptr is empty).
std::string take(char* text);

}  // namespace page
}  // namespace engine
