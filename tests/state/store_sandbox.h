// A store of our own for each test: a fresh temporary folder, and a way to simulate a restart.
#pragma once

#include <string>

class StoreSandbox {
  public:
    StoreSandbox();
    ~StoreSandbox();
    StoreSandbox(const StoreSandbox&) = delete;
    StoreSandbox& operator=(const StoreSandbox&) = delete;

    // Drops what the process holds in memory and reads the store file again.
    void restart();
    const std::string& folder() const { return folder_; }

  private:
    std::string folder_;
};
