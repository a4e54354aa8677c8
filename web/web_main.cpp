// The browser entry: the same application object as the native entry, driven by the browser host.
#include <emscripten.h>

#include <cstdlib>

#include "app/passant_application.h"
#include "engine/application.h"
#include "engine/log.h"
#include "services/leaderboard_address.h"

namespace {

// The page's own config: <meta name="passant-leaderboard" content="https://..."> in index.html,
// empty for none.
// clang-format off
EM_JS(char*, passant_page_leaderboard, (), {
    var meta = document.querySelector('meta[name="passant-leaderboard"]');
    var text = meta ? (meta.getAttribute('content') || String()) : String();
    var size = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(size);
    if (ptr) stringToUTF8(text, ptr, size);
    return ptr;
});
// clang-format on

}  // namespace

int main(int argc, char** argv) {
    engine::log("main: web entry");
    if (char* address = passant_page_leaderboard()) {
        leaderboardAddress::set(address);
        free(address);
    }
    // The page's animation frames keep calling the application after main has returned.
    static PassantApplication application;
    return engine::runApplication(argc, argv, application);
}
