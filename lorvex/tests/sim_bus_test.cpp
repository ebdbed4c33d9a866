// The simulated bus on a hand-moved clock: each frame takes its time on the wire, one frame
// at a time, and the program receives the module's replies, never its own frames.
#include "manual_clock.h"
#include "candump.h"
#include "sim_bus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using lorvex::Frame;

Frame make(std::uint32_t id, std::initializer_list<std::uint8_t> data)
{
    Frame frame;
    frame.id = id;
    frame.length = static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), frame.data.begin());
    return frame;
}

const Frame ACQUISITION = make(0x12F, {0x01, 0x61});   // 150 us on the wire at 500 kbit/s
const Frame INPUT_READ = make(0x11F, {0x01, 0x61});    // 150 us
const Frame OUTPUT_BYTE = make(0x51F, {0x55});         // 130 us
// Replies: 0x19F with 1 byte takes 130 us, 0x1AF with 8 bytes 270 us.

struct Received {
    std::chrono::microseconds at;
    std::string frame;
    friend bool operator==(const Received &, const Received &) = default;
};

std::ostream &operator<<(std::ostream &out, const Received &r)
{
    return out << r.at.count() << "us " << r.frame;
}

class SimBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock.advance(5s);   // the module powers up at 5 s
        bus = std::make_shared<lorvex::SimBus>(clock.bus_clock(), [this](const Frame &frame) {
            received.push_back({clock.now() - 5s, lorvex::candump_frame(frame)});
        });
        bus->set_listening(true);
    }

    ManualClock clock;
    std::shared_ptr<lorvex::SimBus> bus;
    std::vector<Received> received;   // times from power-up
};

TEST_F(SimBusTest, AReplyArrivesWhenItsLastBitIsOnTheWire)
{
    bus->transmit(ACQUISITION);
    clock.advance(419us);
    EXPECT_TRUE(received.empty());
    clock.advance(1us);
    EXPECT_EQ(received, (std::vector<Received>{{420us, "1AF#3303000000000000"}}));
}

TEST_F(SimBusTest, TheWireCarriesOneFrameAtATime)
{
    bus->transmit(INPUT_READ);    // on the wire 0 to 150
    bus->transmit(ACQUISITION);   // waits: 150 to 300
    clock.advance(10ms);
    EXPECT_EQ(received, (std::vector<Received>{
                            {430us, "19F#00"},                 // after the acquisition request, 300 to 430
                            {700us, "1AF#3303000000000000"},   // 430 to 700
                        }));
}

TEST_F(SimBusTest, AReplyWaitsForAFrameAlreadyOnTheWire)
{
    bus->transmit(ACQUISITION);   // 0 to 150
    clock.advance(100us);
    bus->transmit(OUTPUT_BYTE);   // waits for the request: 150 to 280
    clock.advance(10ms);
    EXPECT_EQ(received, (std::vector<Received>{{550us, "1AF#3303000000000000"}}));
    EXPECT_EQ(bus->module().digital_outputs(), 0x55);
}

TEST_F(SimBusTest, TheModuleTakesAFrameWhenItsLastBitArrives)
{
    bus->transmit(OUTPUT_BYTE);
    clock.advance(129us);
    EXPECT_EQ(bus->module().digital_outputs(), 0x00);
    clock.advance(1us);
    EXPECT_EQ(bus->module().digital_outputs(), 0x55);
    bus->transmit(INPUT_READ);
    clock.advance(1ms);
    EXPECT_EQ(received, (std::vector<Received>{{410us, "19F#55"}}));
}

TEST_F(SimBusTest, TheProgramNeverReceivesItsOwnFrames)
{
    bus->transmit(OUTPUT_BYTE);
    bus->transmit(make(0x53F, {0xFF, 0x0F, 0, 0, 0, 0, 0, 0}));
    bus->transmit(make(0x01F, {0x01, 'A'}));
    bus->transmit(make(0x300, {0x01, 0x61}));
    clock.advance(1s);
    EXPECT_TRUE(received.empty());
}

TEST_F(SimBusTest, AControllerOffTheBusReceivesNothing)
{
    bus->transmit(ACQUISITION);
    clock.advance(200us);
    bus->set_listening(false);
    clock.advance(1ms);
    EXPECT_TRUE(received.empty());
    bus->set_listening(true);
    bus->transmit(ACQUISITION);
    clock.advance(1ms);
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(SimBusTest, FramesOnTheWireOfABusThatIsGoneArriveNowhere)
{
    bus->transmit(ACQUISITION);
    bus->transmit(OUTPUT_BYTE);
    bus.reset();
    clock.advance(1s);
    EXPECT_TRUE(received.empty());
}

TEST_F(SimBusTest, TheReadingFollowsTheHeaterOnTheBusClock)
{
    bus->transmit(make(0x53F, {0xFF, 0x0F, 0x00, 0x08, 0x00, 0x08, 0x00, 0x08}));
    clock.advance(30s);
    bus->transmit(ACQUISITION);
    clock.advance(1ms);
    ASSERT_EQ(received.size(), 1u);
    modules::SimulatedModule module = bus->module();
    // The heater came on when the word's last bit arrived, 270 us after power-up; the module
    // read its input when the request's last bit arrived.
    std::chrono::microseconds read_at = 5s + 30s + 150us;
    std::uint16_t raw = module.analog_inputs(read_at)[0];
    EXPECT_EQ(raw, modules::adc_reading(40.0 - 20.0 * std::exp(-(30.0 + 150e-6 - 270e-6) / 30.0)));
    char expected[32];
    std::snprintf(expected, sizeof expected, "1AF#%02X%02X000800080008", raw & 0xFF, raw >> 8);
    EXPECT_EQ(received[0].frame, expected);
}

}  // namespace
