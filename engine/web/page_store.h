// The browser's persistent store: the values live in one item of the page's local storage, under
// the same keys as the desktop store file. Writes stay in memory until flush(), which replaces the
// item whole. A damaged item gives one warning and an empty store; it is kept under another name.
#pragma once

#include "engine/stored_values.h"

namespace engine {

class PageStore : public StoredValues {
  public:
    PageStore();

    void flush() override;
};

}  // namespace engine
