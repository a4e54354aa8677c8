// Shared helpers of the engine tests: a private data folder and a headless host per test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "engine/headless_host.h"
#include "engine/node.h"
#include "tests/engine/temp_folder.h"

namespace enginetest {

// A fresh folder for $PASSANT_DATA_DIR, removed afterwards.
class TempFolder : public testsupport::TempFolder {
  public:
    TempFolder() : testsupport::TempFolder("passant-engine-test") {}
};

// A node that reports its destruction.
class Probe : public engine::Node {
  public:
    explicit Probe(bool* destroyed = nullptr) : destroyed_(destroyed) {}
    ~Probe() override {
        if (destroyed_) *destroyed_ = true;
    }
    static Probe* make(bool* destroyed = nullptr, float w = 0, float h = 0) {
        Probe* p = engine::createNode<Probe>(destroyed);
        p->setContentSize(engine::Size(w, h));
        return p;
    }

  private:
    bool* destroyed_;
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("PASSANT_DATA_DIR", data_.path().c_str(), 1);
        host_ = std::make_unique<engine::HeadlessHost>(768, 1024);
    }
    void TearDown() override { host_.reset(); }
    engine::HeadlessHost& host() { return *host_; }
    TempFolder data_;
    std::unique_ptr<engine::HeadlessHost> host_;
};

}  // namespace enginetest
