// The base of the layer's window tests: a fresh window fixture program in a headless session.
#pragma once

#include "window_fixture.h"

#include <w32layer/headless.h>

#include <gtest/gtest.h>

#include <memory>

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { window_fixture::reset(); }

    // Starts the fixture program with the script set so far.
    void start() { session = std::make_unique<w32layer::headless::Session>(window_fixture::program); }

    HWND window() const { return window_fixture::record.created; }

    std::unique_ptr<w32layer::headless::Session> session;
};
