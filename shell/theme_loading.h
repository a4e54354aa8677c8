// A theme chosen in the settings: its two pictures are loaded first, and the game draws the
// current theme until they are there (the browser fetches a theme's pictures when it is first
// chosen). A theme whose pictures cannot be had is not taken.
#pragma once

#include <memory>
#include <vector>

namespace engine {
class Texture;
}

class ThemeLoading {
  public:
    enum class Progress { Ready, Waiting, Failed };

    // Starts loading the pictures of the theme's piece and board atlases.
    explicit ThemeLoading(int themeIndex);
    // Lets go of the pictures that no atlas took (a fetch under way stops).
    ~ThemeLoading();
    ThemeLoading(const ThemeLoading&) = delete;
    ThemeLoading& operator=(const ThemeLoading&) = delete;

    int theme() const { return theme_; }
    Progress progress() const;

  private:
    int theme_;
    bool unreadable_ = false;  // a frame list or a picture that is missing or damaged
    std::vector<std::shared_ptr<engine::Texture>> pictures_;
};
