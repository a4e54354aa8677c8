#include "engine/counted.h"

#include <cassert>
#include <vector>

namespace engine {

namespace {
std::vector<Counted*>& pool() {
    static std::vector<Counted*> objects;
    return objects;
}
}  // namespace

void Counted::release() {
    assert(references_ > 0);
    if (--references_ == 0) delete this;
}

Counted* Counted::autorelease() {
    pool().push_back(this);
    return this;
}

namespace releasePool {

void drain() {
    // Destructors may autorelease further objects; those go in the next round.
    while (!pool().empty()) {
        std::vector<Counted*> batch;
        batch.swap(pool());
        for (Counted* c : batch) c->release();
    }
}

int pending() { return static_cast<int>(pool().size()); }

}  // namespace releasePool
}  // namespace engine
