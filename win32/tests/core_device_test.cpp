// Devices opened by CreateFileA on "\\.\NAME" and released by CloseHandle.
#include "layer_test.h"

#include <w32layer/clock.h>
#include <w32layer/device.h>

#include <memory>
#include <string>

namespace {

// A device that counts its opens and releases; it refuses to open when told to.
struct Counts {
    int opens = 0;
    int releases = 0;
    bool refuse = false;
};

// Global because the opener captures nothing and the release is handed its address.
Counts counts;

void register_counting_device(const std::string &name)
{
    w32layer::register_device(name, [] () -> std::shared_ptr<void> {
        // Counted before the refusal, so a refused open still shows that the opener was reached.
        counts.opens++;
        if (counts.refuse)
            return nullptr;
        // The pointer only has to be non-null. Its deleter counts the release and frees nothing,
        // as the counts are not on the heap.
        return std::shared_ptr<void>(&counts, [](Counts *c) { c->releases++; });
    });
}

HANDLE open_device(const char *path)
{
    return CreateFileA(path, 0, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

class CoreDeviceTest : public LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        counts = Counts();
        // Registered by its bare name, while the paths that open it carry the "\\.\" prefix.
        register_counting_device("TESTDEV.VXD");
    }
};

TEST_F(CoreDeviceTest, OpeningCallsTheOpenerOnceAndClosingReleasesOnce)
{
    HANDLE device = open_device("\\\\.\\TESTDEV.VXD");
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    EXPECT_NE(device, nullptr);
    EXPECT_EQ(counts.opens, 1);
    EXPECT_EQ(counts.releases, 0);

    EXPECT_TRUE(CloseHandle(device));
    EXPECT_EQ(counts.releases, 1);

    // Cleared first so that the code checked below can only come from the failing call. The second
    // close must fail without running the deleter again.
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(device));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(counts.releases, 1);
    EXPECT_EQ(counts.opens, 1);
}

TEST_F(CoreDeviceTest, NamesMatchWithoutRegardToCaseAndEachOpenIsItsOwnHandle)
{
    HANDLE first = open_device("\\\\.\\testdev.vxd");
    HANDLE second = open_device("\\\\.\\TestDev.Vxd");
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    // Two opens give two handles, each with its own release, so closing the first leaves the
    // second open.
    EXPECT_NE(first, second);
    EXPECT_EQ(counts.opens, 2);
    EXPECT_TRUE(CloseHandle(first));
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_EQ(counts.releases, 2);
}

TEST_F(CoreDeviceTest, WhatCannotBeOpenedFailsWithFileNotFound)
{
    const char *paths[] = {
        "\\\\.\\NOSUCH.VXD",        // no such device
        "TESTDEV.VXD",              // not a device path
        "C:\\TESTDEV.VXD",
        "\\\\.\\",
        "",
    };
    for (const char *path : paths) {
        SCOPED_TRACE(path);
        SetLastError(0);
        EXPECT_EQ(open_device(path), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    }
    // None of these paths may even reach the opener, unlike the refusal below, which calls it once
    // and reports the same error.
    EXPECT_EQ(counts.opens, 0);

    counts.refuse = true;
    SetLastError(0);
    EXPECT_EQ(open_device("\\\\.\\TESTDEV.VXD"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(counts.opens, 1);
    EXPECT_EQ(counts.releases, 0);
}

TEST_F(CoreDeviceTest, ClosingWhatIsNotAHandleFails)
{
    // Null, the failure value of CreateFileA, and a made-up number that no open in this test
    // returned.
    const HANDLE handles[] = {nullptr, INVALID_HANDLE_VALUE, reinterpret_cast<HANDLE>(0x104)};
    for (HANDLE handle : handles) {
        SetLastError(0);
        EXPECT_FALSE(CloseHandle(handle));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
}

TEST_F(CoreDeviceTest, TheOpenerAndTheReleaseMayCallBackIntoTheLayer)
{
    start();
    HWND target = dialog();
    // The opener posts a message, asks the clock for an action and opens another device, all while
    // CreateFileA is still running. A layer that held a plain lock around the opener or the
    // release would hang here.
    w32layer::register_device("REENTRANT.VXD", [target]() -> std::shared_ptr<void> {
        PostMessageA(target, fixture::WM_TEST_NOTIFY, 1, 0);
        w32layer::call_at(w32layer::now(), [target] { PostMessageA(target, fixture::WM_TEST_NOTIFY, 2, 0); });
        HANDLE inner = open_device("\\\\.\\TESTDEV.VXD");
        // The outer device owns the inner handle: closing the outer one runs this deleter, which
        // closes the inner one and so brings the TESTDEV count to one release.
        return std::shared_ptr<void>(inner, [target](HANDLE h) {
            CloseHandle(h);
            PostMessageA(target, fixture::WM_TEST_NOTIFY, 3, 0);
        });
    });
    HANDLE device = open_device("\\\\.\\REENTRANT.VXD");
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(device));
    // Lets the program take the messages from the opener, the timed action and the release, three
    // in all.
    session->settle();
    EXPECT_EQ(counts.opens, 1);
    EXPECT_EQ(counts.releases, 1);
    EXPECT_EQ(fixture::events_of(fixture::WM_TEST_NOTIFY).size(), 3u);
}

TEST_F(CoreDeviceTest, TheEndOfASessionReleasesWhatTheProgramLeftOpen)
{
    // The handle is thrown away, so nothing but the end of the session can release the device.
    fixture::script.on_init = [](HWND) { open_device("\\\\.\\TESTDEV.VXD"); };
    start();
    EXPECT_EQ(counts.opens, 1);
    EXPECT_EQ(counts.releases, 0);
    session.reset();
    EXPECT_EQ(counts.releases, 1);
}

}  // namespace
