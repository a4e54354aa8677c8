#include "store_sandbox.h"

void clearStoreDouble();

StoreSandbox::StoreSandbox() {
    clearStoreDouble();
}

StoreSandbox::~StoreSandbox() = default;

void StoreSandbox::restart() {}
