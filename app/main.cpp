#include "app/passant_application.h"
#include "engine/application.h"
#include "engine/log.h"

// The native entry: one log line, then the engine drives the application object.
int main(int argc, char** argv) {
    engine::log("main: native entry");
    PassantApplication application;
    return engine::runApplication(argc, argv, application);
}
