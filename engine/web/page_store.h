// The browser's persistent store: the values live in one item of the page's local storage, under
// the same keys as the desktop store file. Writes stay in memory until flush(), which reads the
// item again and replaces it with what this page changed merged in: another page of the game
// (a second tab) keeps its writes, and a read takes them in once the page hears of them (the
// `storage` event). A damaged item gives one warning and an empty store; it is kept under another
// name. A refused write (storage full or off) is shown on the page; the values wait for the next.
#pragma once

#include "engine/stored_values.h"

namespace engine {

class PageStore : public StoredValues {
  public:
    PageStore();

    void flush() override;

  protected:
    void refresh() const override;

  private:
    // The values of the stored item now: 0, or kDamaged or kUnreadable.
    static int readItem(Values& values);
};

}  // namespace engine
