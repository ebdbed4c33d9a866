// What every back end owes the library, tried through the five functions by a program that
// uses them as the programs do, on the real clock: the opening steps in order and the release,
// frames of every kind both ways unchanged and in order, one notification per frame, and the
// module's answers. Each back end runs with a far end of its own: the test back end's bench,
// an slcan adapter on a pty and over TCP, another client of the bus simulator, the socketcan
// back end over a socketpair, and a real CAN interface where the system has one.
#include "bus_simulator_thread.h"
#include "fake_adapter.h"
#include "probe_program.h"
#include "record_codec.h"
#include "simulated_module.h"
#include "slcan_peer.h"
#include "test_bus.h"
#include "test_frames.h"

#include <lorvex.h>
#include <w32layer/headless.h>

#include <gtest/gtest.h>

#include <linux/can.h>
#include <linux/can/raw.h>
#include <fcntl.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;
using lorvex::Frame;
using program_tests::any_frame;
using program_tests::FakeAdapter;
using w32layer::ClockKind;
using w32layer::headless::Session;

// The longest a test waits for a far end or for notifications. The waits end as soon as enough has
// arrived, so only a missing frame costs the full five seconds.
constexpr auto limit = 5s;

// The ids 0x000, 0x7FF and 0x1FFFFFFF are the ends of the 11-bit and 29-bit ranges. The extended
// id 1 would fit in 11 bits, so it comes through unchanged only if the extended flag is carried
// rather than guessed from the size of the id.
const std::vector<Frame> every_kind = {
    any_frame(0x000, false, false, {}),
    any_frame(0x12F, false, false, {0x01, 0x62}),   // no request the module knows
    any_frame(0x7FF, false, false, {1, 2, 3, 4, 5, 6, 7, 8}),
    any_frame(0x53F, false, false, {0xFF, 0x0F, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08}),
    any_frame(0x1ABCDEF0, true, false, {0x11, 0x22, 0x33}),
    any_frame(0x1FFFFFFF, true, false, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x00, 0x99}),
    any_frame(0x123, false, true, {}, 4),
    any_frame(0x00000001, true, true, {}, 0),
};

// The far end of a back end: the bus as another node sees it.
class Bench {
public:
    virtual ~Bench() = default;
    // The LORVEX_BUS setting for the next driver load.
    virtual std::string bus() = 0;
    // Whether another node can put any frame on the bus and see every frame sent.
    virtual bool carries_any_frame() const { return true; }
    // Whether the simulated module is on the bus (else the test plays it).
    virtual bool has_module() const { return false; }
    virtual void put(const Frame &) {}
    // Frames the program has sent, in order. Fewer than `count` may come back, so callers compare
    // the result or check its size before using it.
    virtual std::vector<Frame> taken(std::size_t count) = 0;
    // Checks what the far end saw of the opening steps, then of the release.
    virtual void expect_opened() {}
    virtual void expect_released() {}
};

// The module is the only other node on this bus and there is no far end to play, so `taken` is
// empty and the cases that need to put any frame on the bus skip it.
class SimBench final : public Bench {
public:
    std::string bus() override { return "sim"; }
    bool carries_any_frame() const override { return false; }
    bool has_module() const override { return true; }
    std::vector<Frame> taken(std::size_t) override { return {}; }
};

// slcan over TCP to the bus simulator, another client of which is the far end.
class BusSimulatorBench final : public Bench {
public:
    BusSimulatorBench() : simulator_(true), peer_(program_tests::SlcanPeer::connect(simulator_.port()))
    {
        // Opens the peer's own slcan channel and waits for the answer, so that the far end is on
        // the bus before a test sends its first frame.
        peer_.write("O\r");
        if (!peer_.answered(1, limit))
            throw std::runtime_error("the bus simulator does not answer");
    }
    std::string bus() override { return simulator_.bus(); }
    bool has_module() const override { return true; }
    void put(const Frame &f) override { peer_.send(f); }
    std::vector<Frame> taken(std::size_t count) override { return peer_.frames(count, limit); }

private:
    // Declared before the peer, which needs its port to connect and is destroyed before it.
    program_tests::BusSimulatorThread simulator_;
    program_tests::SlcanPeer peer_;
};

// Calls the test bus directly. Its send stores the frame before returning, so `taken` has nothing
// to wait for and ignores the count.
class TestBusBench final : public Bench {
public:
    std::string bus() override { return "test"; }
    void put(const Frame &f) override { lorvex::test_bus::inject(f); }
    std::vector<Frame> taken(std::size_t) override
    {
        std::vector<lorvex::test_bus::SentFrame> sent = lorvex::test_bus::sent();
        std::vector<Frame> frames;
        // The bus keeps all frames since the reset, so only those past the ones already handed out
        // are new: after a first call that returned eight, the next starts at index 8.
        for (std::size_t i = seen_; i < sent.size(); i++)
            frames.push_back(sent[i].frame);
        seen_ = sent.size();
        return frames;
    }
    void expect_released() override { EXPECT_EQ(lorvex::test_bus::calls().driver_releases, 1); }

private:
    std::size_t seen_ = 0;
};

class SlcanBench final : public Bench {
public:
    explicit SlcanBench(FakeAdapter::Line line) : adapter_(line) {}
    std::string bus() override { return adapter_.bus(); }
    void put(const Frame &f) override { adapter_.send(f); }
    std::vector<Frame> taken(std::size_t count) override { return adapter_.frames(count, limit); }
    void expect_opened() override
    {
        EXPECT_EQ(adapter_.commands(), (std::vector<std::string>{"C", "S6", "O"}));
    }
    void expect_released() override
    {
        // Opening took three commands, so the fourth is the one the release adds. It is waited for
        // because it reaches the adapter over a line, possibly after the program's call has
        // returned.
        ASSERT_TRUE(adapter_.wait_for_commands(4, limit));
        EXPECT_EQ(adapter_.commands().back(), "C");
        EXPECT_TRUE(adapter_.released_within(limit));
    }

private:
    FakeAdapter adapter_;
};

// A node that exchanges 16-byte SocketCAN frame records over a descriptor.
class RecordPeer {
public:
    void use(int fd) { fd_ = fd; }
    void put(const Frame &f)
    {
        can_frame record{};
        // SocketCAN keeps the flags in the top bits of the id word: extended 0x1ABCDEF0 becomes
        // 0x9ABCDEF0, and a remote request for 0x123 becomes 0x40000123.
        record.can_id = f.id | (f.extended ? CAN_EFF_FLAG : 0) | (f.rtr ? CAN_RTR_FLAG : 0);
        record.len = f.length;
        // A remote frame has a length but no bytes, so its data stays zero.
        if (!f.rtr)
            std::memcpy(record.data, f.data.data(), f.length);
        ASSERT_EQ(::write(fd_, &record, sizeof record), static_cast<ssize_t>(sizeof record));
    }
    std::vector<Frame> taken(std::size_t count)
    {
        std::vector<Frame> frames;
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (frames.size() < count && std::chrono::steady_clock::now() < deadline) {
            // Polling in slices of 100 ms lets the loop look at the deadline again while nothing
            // arrives.
            pollfd readable{fd_, POLLIN, 0};
            if (::poll(&readable, 1, 100) <= 0)
                continue;
            can_frame record{};
            // The descriptor keeps records apart, so one read gives one whole frame. Any other
            // size means the far side is gone or broken, and the frames read so far are returned.
            if (::read(fd_, &record, sizeof record) != static_cast<ssize_t>(sizeof record))
                break;
            Frame f;
            f.extended = record.can_id & CAN_EFF_FLAG;
            f.rtr = record.can_id & CAN_RTR_FLAG;
            // The mask depends on the extended flag, which is why that is decoded first. Without
            // it the flag bits would stay in the id and the comparison with the sent frame would
            // fail.
            f.id = record.can_id & (f.extended ? CAN_EFF_MASK : CAN_SFF_MASK);
            f.length = record.len;
            if (!f.rtr)
                std::memcpy(f.data.data(), record.data, record.len);
            frames.push_back(f);
        }
        return frames;
    }
    // Whether the other end has closed: a record to it finds no one.
    bool closed()
    {
        can_frame record{};
        // MSG_NOSIGNAL makes a closed far end show up as an error. Without it SIGPIPE could end
        // the whole test program.
        return ::send(fd_, &record, sizeof record, MSG_NOSIGNAL) < 0;
    }

private:
    int fd_ = -1;
};

class SocketpairBench final : public Bench {
public:
    explicit SocketpairBench(int type) : type_(type) {}
    ~SocketpairBench() override { ::close(peer_end_); }
    // Makes a new pair on each call, because the back end takes over the descriptor it is given
    // and closes it on release. Call it once per driver load: a further call closes the peer end
    // of the pair before. The library's end is passed as a number, which works because both run in
    // one process.
    std::string bus() override
    {
        int ends[2];
        if (::socketpair(AF_UNIX, type_ | SOCK_CLOEXEC, 0, ends) != 0)
            throw std::runtime_error("socketpair");
        ::fcntl(ends[0], F_SETFL, O_NONBLOCK);   // the library's end, as a raw CAN socket is
        if (peer_end_ >= 0)
            ::close(peer_end_);
        peer_end_ = ends[1];
        peer_.use(peer_end_);
        return "socketpair:" + std::to_string(ends[0]);
    }
    void put(const Frame &f) override { peer_.put(f); }
    std::vector<Frame> taken(std::size_t count) override { return peer_.taken(count); }
    void expect_released() override { EXPECT_TRUE(peer_.closed()); }

private:
    int type_;
    int peer_end_ = -1;
    RecordPeer peer_;
};

// LORVEX_TEST_CAN_INTERFACE names the interface (vcan0 when not set).
std::string real_interface()
{
    const char *named = std::getenv("LORVEX_TEST_CAN_INTERFACE");
    return named && *named ? named : "vcan0";
}

// A second raw socket on the interface the library uses. By default Linux loops a sent CAN frame
// back to the other sockets on the interface but not to its sender, so this end sees the program's
// frames and not its own.
class RealInterfaceBench final : public Bench {
public:
    RealInterfaceBench()
    {
        // An unknown name gives index 0, which must not reach bind: there it would mean all CAN
        // interfaces instead of none.
        unsigned index = ::if_nametoindex(real_interface().c_str());
        socket_ = index ? ::socket(PF_CAN, SOCK_RAW, CAN_RAW) : -1;
        sockaddr_can address{};
        address.can_family = AF_CAN;
        address.can_ifindex = static_cast<int>(index);
        if (socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(socket_);
            // Back to -1, so that `available` covers a missing interface, a system without CAN
            // sockets and a failed bind alike.
            socket_ = -1;
        }
        peer_.use(socket_);
    }
    ~RealInterfaceBench() override
    {
        if (socket_ >= 0)
            ::close(socket_);
    }
    bool available() const { return socket_ >= 0; }
    std::string bus() override { return "socketcan:" + real_interface(); }
    void put(const Frame &f) override { peer_.put(f); }
    std::vector<Frame> taken(std::size_t count) override { return peer_.taken(count); }

private:
    int socket_ = -1;
    RecordPeer peer_;
};

struct BenchKind {
    const char *name;
    std::function<std::unique_ptr<Bench>()> make;
    // Lets googletest print the name of the bench instead of the raw bytes of the struct.
    friend void PrintTo(const BenchKind &kind, std::ostream *out) { *out << kind.name; }
};

// Runs one probe program against one bench. SetUp makes the bench but starts no program; a test
// calls `start` when it wants the driver loaded, and may do so again after resetting `probe`.
class BackEndContract : public ::testing::TestWithParam<BenchKind> {
protected:
    void SetUp() override
    {
        // Comes before the bench is made, so that call counts and the test bench's count of frames
        // seen both start at zero.
        lorvex::test_bus::reset();
        unsetenv("LORVEX_TRACE");
        bench = GetParam().make();
        if (auto *real = dynamic_cast<RealInterfaceBench *>(bench.get()); real && !real->available())
            GTEST_SKIP() << "no CAN interface " << real_interface()
                         << " here (this system has no CAN sockets or no such interface); "
                            "set LORVEX_TEST_CAN_INTERFACE to run on one";
    }
    void TearDown() override
    {
        // The program ends while its far end still exists and LORVEX_BUS is still set.
        probe.reset();
        unsetenv("LORVEX_BUS");
    }

    void start()
    {
        // Has to be set before the session is made, since the program loads the driver and opens
        // the bus while it starts. Asking the bench anew gives a second start a fresh socketpair.
        setenv("LORVEX_BUS", bench->bus().c_str(), 1);
        probe = std::make_unique<Session>(probe_program::entry, ClockKind::real_clock);
        ASSERT_TRUE(probe_program::seen.driver_loaded);
        ASSERT_EQ(probe_program::seen.open_result, 0);
        ASSERT_GT(probe_program::seen.reception, 0);
    }

    void send(const Frame &f)
    {
        lorvex::Record record = lorvex::frame_to_record(f);
        ASSERT_EQ(CAN_SendMessage(reinterpret_cast<CanMessage *>(record.data())), 0);
    }

    // Waits until the program has been notified `count` times (or the limit has passed).
    void wait_for_notifications(int count)
    {
        // Frames can arrive in real time from another thread, so one settle is not enough. Running
        // out of time is no failure here; the callers compare the count afterwards.
        auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            probe->settle();
            if (probe_program::seen.notifications >= count || std::chrono::steady_clock::now() > deadline)
                return;
            std::this_thread::sleep_for(2ms);
        }
    }

    // Turns the fetched records back into frames, so that one comparison of vectors shows a lost,
    // doubled, altered or misplaced frame.
    std::vector<Frame> fetched()
    {
        std::vector<Frame> frames;
        for (const probe_program::Record &record : probe_program::seen.fetched) {
            lorvex::Record copy;
            std::copy(record.begin(), record.end(), copy.begin());
            frames.push_back(*lorvex::record_to_frame(copy));
        }
        return frames;
    }

    // Declared before `probe`, so that it is also destroyed after it.
    std::unique_ptr<Bench> bench;
    std::unique_ptr<Session> probe;
};

TEST_P(BackEndContract, OpensInTheProgramsOrderReleasesAndOpensAgain)
{
    start();
    bench->expect_opened();
    probe->click_button(probe_program::RELEASE);
    EXPECT_NE(CAN_Close(), 0);   // already closed
    bench->expect_released();
    // The first session has to end before `start` makes the second, which then shows that the
    // release left nothing behind that blocks a new load.
    probe.reset();
    start();
}

TEST_P(BackEndContract, CarriesEveryKindOfFrameBothWaysUnchangedAndInOrder)
{
    if (!bench->carries_any_frame())
        GTEST_SKIP() << "on the simulated bus only the module sends; its answers are the next case";
    start();
    for (const Frame &f : every_kind)
        send(f);
    EXPECT_EQ(bench->taken(every_kind.size()), every_kind);

    for (const Frame &f : every_kind)
        bench->put(f);
    wait_for_notifications(static_cast<int>(every_kind.size()));
    // The wait ends at this count or above it, so the equality also catches a surplus notification
    // that has already come.
    EXPECT_EQ(probe_program::seen.notifications, static_cast<int>(every_kind.size()));
    EXPECT_EQ(fetched(), every_kind);
}

TEST_P(BackEndContract, EachOfManyFramesIsOneNotificationAndOneFetchInOrder)
{
    if (!bench->carries_any_frame())
        GTEST_SKIP() << "on the simulated bus only the module sends; its answers are the next case";
    start();
    constexpr int count = 2000;
    std::vector<Frame> sent;
    // Makes the frames tell their place: the two data bytes are the index, high byte first, while
    // the ids repeat after 256. Index 1999 is 0x7CF, so that frame has id 0x2CF and data 07 CF.
    for (int i = 0; i < count; i++)
        sent.push_back(any_frame(0x200 + i % 0x100, false, false, {std::uint8_t(i >> 8), std::uint8_t(i)}));
    for (const Frame &f : sent)
        bench->put(f);
    wait_for_notifications(count);
    // One more round, to let a surplus notification show before the counts are compared.
    probe->settle();
    EXPECT_EQ(probe_program::seen.notifications, count);
    EXPECT_EQ(fetched(), sent);
    // Nothing more waits: a further fetch finds nothing.
    probe_program::Record record{};
    EXPECT_NE(CAN_GetMessage(probe_program::seen.reception, reinterpret_cast<CanMessage *>(record.data())), 0);
}

TEST_P(BackEndContract, TheModuleAnswersEachRequestOnceInOrder)
{
    start();
    modules::SimulatedModule module(0us);   // plays the module where the bus has none
    std::vector<Frame> expected;
    for (std::uint8_t value : {0x11, 0x22, 0x33}) {
        // The first request hands the module a value and the second asks for it, so a pair gives
        // one reply: 0x11 sent on 0x51F comes back as 0x19F with 0x11. Six requests make three
        // expected frames.
        for (const Frame &request :
             {any_frame(0x51F, false, false, {value}), any_frame(0x11F, false, false, {0x01, 0x61})}) {
            send(request);
            if (bench->has_module())
                continue;
            std::vector<Frame> taken = bench->taken(1);
            ASSERT_EQ(taken.size(), 1u);
            // Empty for a request that calls for no reply; then nothing is put on the bus.
            if (std::optional<Frame> reply = module.receive(taken.back(), 0us))
                bench->put(*reply);
        }
        expected.push_back(any_frame(0x19F, false, false, {value}));
        // Waiting here ties a reply to its value before the next value replaces it.
        wait_for_notifications(static_cast<int>(expected.size()));
    }
    probe->settle();
    EXPECT_EQ(fetched(), expected);
}

// The benches are made in SetUp, one per test, so listing them here opens no socket and starts no
// thread. The names become part of the test names, where googletest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryBackEnd, BackEndContract,
    ::testing::Values(BenchKind{"sim", [] { return std::make_unique<SimBench>(); }},
                      BenchKind{"test", [] { return std::make_unique<TestBusBench>(); }},
                      BenchKind{"slcan_pty", [] { return std::make_unique<SlcanBench>(FakeAdapter::Line::pty); }},
                      BenchKind{"slcan_tcp", [] { return std::make_unique<SlcanBench>(FakeAdapter::Line::tcp); }},
                      BenchKind{"slcan_bus_simulator", [] { return std::make_unique<BusSimulatorBench>(); }},
                      BenchKind{"socketcan_seqpacket",
                                [] { return std::make_unique<SocketpairBench>(SOCK_SEQPACKET); }},
                      BenchKind{"socketcan_dgram", [] { return std::make_unique<SocketpairBench>(SOCK_DGRAM); }},
                      BenchKind{"socketcan_interface", [] { return std::make_unique<RealInterfaceBench>(); }}),
    [](const ::testing::TestParamInfo<BenchKind> &info) { return std::string(info.param.name); });

}  // namespace
