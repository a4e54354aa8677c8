// Shared helpers of the engine tests: a probe node, and a private data folder and a headless host
// per test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "engine/headless_host.h"
#include "engine/node.h"
#include "tests/support/data_folder.h"

namespace enginetest {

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
    void SetUp() override { host_ = std::make_unique<engine::HeadlessHost>(768, 1024); }
    void TearDown() override { host_.reset(); }
    engine::HeadlessHost& host() { return *host_; }
    testsupport::DataFolder data_{"passant-engine-test"};
    std::unique_ptr<engine::HeadlessHost> host_;
};

}  // namespace enginetest
