// The browser entry: the same application object as the native entry, driven by the browser host.
#include "app/passant_application.h"
#include "engine/application.h"
#include "engine/log.h"

int main(int argc, char** argv) {
    engine::log("main: web entry");
    // The page's animation frames keep calling the application after main has returned.
    static PassantApplication application;
    return engine::runApplication(argc, argv, application);
}
