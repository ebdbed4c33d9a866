// The last-error code belongs to each thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Starting `seen_by_other` at 1 proves that the thread really read a 0; joining first makes both
// the read and its own `SetLastError` complete.
TEST(CoreLastErrorTest, EachThreadHasItsOwn)
{
    SetLastError(ERROR_INVALID_HANDLE);
    DWORD seen_by_other = 1;
    std::thread other([&seen_by_other] {
        seen_by_other = GetLastError();
        SetLastError(ERROR_FILE_NOT_FOUND);
    });
    other.join();
    EXPECT_EQ(seen_by_other, 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
