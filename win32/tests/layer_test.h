// The base of the layer's tests: a fresh fixture program in a headless session.
#pragma once

#include "core_fixture.h"

#include <w32layer/headless.h>

#include <gtest/gtest.h>

#include <memory>

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override { fixture::reset(); }

    // Starts the fixture program with the script set so far.
    void start() { session = std::make_unique<w32layer::headless::Session>(fixture::program); }

    HWND dialog() const { return session->main_window(); }
    HWND control(int id) const { return GetDlgItem(dialog(), id); }

    std::unique_ptr<w32layer::headless::Session> session;
};
