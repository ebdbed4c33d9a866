// The digital and analog input/output module at the catalogue's address, as the programs
// see it on the bus: it takes the catalogue's messages and answers the two requests.
//
// Wiring on the simulated bench: each digital input reads the digital output of the same
// number; analog inputs 1 to 3 read analog outputs 1 to 3; analog output 0 drives the heater
// of the thermal model and analog input 0 reads its temperature.
#pragma once

#include "frame.h"
#include "thermal_model.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

namespace modules {

// Standard identifiers the module listens to.
inline constexpr std::uint32_t initialisation_id = 0x01F;   // 01, then 'A', 'P' or 'Q'
inline constexpr std::uint32_t output_byte_id = 0x51F;      // the 8 digital outputs
inline constexpr std::uint32_t input_read_id = 0x11F;       // 01 61: read the digital inputs
inline constexpr std::uint32_t acquisition_id = 0x12F;      // 01 61: read the analog inputs
inline constexpr std::uint32_t output_word_id = 0x53F;      // the 4 analog outputs, words LE

// A reply goes out at the request's identifier + 0x80.
inline constexpr std::uint32_t reply_offset = 0x80;
inline constexpr std::uint32_t input_reply_id = input_read_id + reply_offset;         // 0x19F
inline constexpr std::uint32_t acquisition_reply_id = acquisition_id + reply_offset;  // 0x1AF

inline constexpr int analog_channels = 4;
using AnalogValues = std::array<std::uint16_t, analog_channels>;

class SimulatedModule {
public:
    // Powered up at `start`: outputs at 0, the body at ambient.
    explicit SimulatedModule(std::chrono::microseconds start);

    // Takes a frame whose last bit reached the module at `at` and returns the reply it sends,
    // if any. Anything but one of the catalogue's frames (other identifier, extended or remote
    // frame, other length or request bytes) is ignored.
    std::optional<lorvex::Frame> receive(const lorvex::Frame &frame, std::chrono::microseconds at);

    std::uint8_t digital_outputs() const { return digital_outputs_; }
    std::uint8_t digital_inputs() const;
    const AnalogValues &analog_outputs() const { return analog_outputs_; }
    AnalogValues analog_inputs(std::chrono::microseconds at) const;
    double temperature(std::chrono::microseconds at) const { return body_.temperature(at); }
    // The letter of the last initialisation message taken ('A', 'P' or 'Q'), if any.
    std::optional<char> initialisation() const { return initialisation_; }

private:
    void set_analog_outputs(const lorvex::Frame &frame, std::chrono::microseconds at);
    lorvex::Frame input_reply() const;
    lorvex::Frame acquisition_reply(std::chrono::microseconds at) const;

    std::optional<char> initialisation_;
    std::uint8_t digital_outputs_ = 0;
    AnalogValues analog_outputs_{};
    ThermalModel body_;
};

}  // namespace modules
