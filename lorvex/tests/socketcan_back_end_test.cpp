// The socketcan back end over its seam: a full queue is waited out with a growing pause, for
// a bounded time, and records that are not one classic frame are never delivered.
#include "back_end_recorder.h"
#include "socketcan_back_end.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/can.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace {

using namespace std::chrono_literals;
using lorvex::Frame;

class SocketCanBackEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        int ends[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, ends), 0);
        ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
        int small = 4096;   // a queue that fills after a few records
        ::setsockopt(ends[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        peer = ends[1];
        back_end = lorvex::make_socketcan_back_end(
            recorder.context("can0"),
            [fd = ends[0]](const std::string &) -> std::variant<lorvex::UniqueFd, std::string> {
                return lorvex::UniqueFd(fd);
            });
        ASSERT_EQ(back_end->claim(), std::nullopt);
        ASSERT_TRUE(back_end->open());
    }
    void TearDown() override
    {
        back_end->release();
        ::close(peer);
    }
    back_end_tests::BackEndRecorder recorder;   // outlives the back end that reports to it
    int peer = -1;
    std::unique_ptr<lorvex::BackEnd> back_end;
};

Frame numbered(int i)
{
    Frame f;
    f.id = 0x300;
    f.length = 2;
    f.data[0] = static_cast<std::uint8_t>(i);
    f.data[1] = static_cast<std::uint8_t>(i >> 8);
    return f;
}

TEST_F(SocketCanBackEndTest, AFullQueueIsWaitedOutThenGivenUp)
{
    int sent = 0;
    while (back_end->send(numbered(sent)))
        sent++;   // until the queue stays full past the retries
    ASSERT_GT(sent, 0);
    EXPECT_TRUE(recorder.reported().empty());   // a full queue is no lost interface

    // A reader that comes within the retries lets the next send through.
    std::thread reader([this, sent] {
        std::this_thread::sleep_for(20ms);
        can_frame record;
        for (int i = 0; i < sent; i++)
            ASSERT_EQ(::read(peer, &record, sizeof record), static_cast<ssize_t>(sizeof record));
    });
    EXPECT_TRUE(back_end->send(numbered(sent)));
    reader.join();
}

TEST_F(SocketCanBackEndTest, OnlyWholeClassicFramesAreDelivered)
{
    can_frame good{};
    good.can_id = 0x1AF;
    good.len = 1;
    can_frame error_frame = good;
    error_frame.can_id |= CAN_ERR_FLAG;
    can_frame too_long = good;
    too_long.len = 9;
    char short_record[8] = {};
    ASSERT_EQ(::write(peer, &error_frame, sizeof error_frame), 16);
    ASSERT_EQ(::write(peer, &too_long, sizeof too_long), 16);
    ASSERT_EQ(::write(peer, short_record, sizeof short_record), 8);
    ASSERT_EQ(::write(peer, &good, sizeof good), 16);
    recorder.delivered_within(1, 5s);
    std::this_thread::sleep_for(20ms);   // anything delivered after the good frame shows too
    std::vector<Frame> delivered = recorder.delivered_within(1, 0ms);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].id, 0x1AFu);
}

TEST_F(SocketCanBackEndTest, AnInterfaceGoneIsReportedOnceAndSendsFail)
{
    ::close(peer);
    peer = -1;
    EXPECT_FALSE(back_end->send(numbered(1)));
    EXPECT_FALSE(back_end->send(numbered(2)));
    std::vector<std::string> lines = recorder.reported();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("the CAN interface can0 is gone"), std::string::npos) << lines[0];
}

}  // namespace
