// The heated body behind analog input 0: a first-order thermal model, solved exactly between
// changes of the heater, so that a temperature depends only on the heater's history and the
// time it is read at, never on how often it is read.
#pragma once

#include <chrono>
#include <cstdint>

namespace modules {

inline constexpr double ambient_celsius = 20.0;
inline constexpr double full_heat_celsius = 40.0;   // where the heater at 0x0FFF would settle
inline constexpr std::chrono::seconds time_constant{30};
inline constexpr std::uint16_t heater_off_level = 0x0800;   // this level and below: no heat
inline constexpr std::uint16_t full_scale = 0x0FFF;         // 12-bit converters, 10 V

// The temperature the body tends to with the heater at `level`: ambient up to 0x0800, then
// rising linearly with the level to full_heat_celsius at 0x0FFF.
double target_celsius(std::uint16_t level);

// What the 12-bit input reads for `celsius`, at the programs' scaling of 10 V = 100 degrees:
// round(celsius * 40.96), clamped to 0..0x0FFF.
std::uint16_t adc_reading(double celsius);

class ThermalModel {
public:
    // At ambient, heater off, from `start` on.
    explicit ThermalModel(std::chrono::microseconds start);

    // The heater runs at `level` (clamped to 0x0FFF) from `at` on. The model never goes back
    // in time: a change dated before the last one takes effect at the last one.
    void set_heater(std::uint16_t level, std::chrono::microseconds at);

    // Temperature at `at`; before the last change of the heater, the temperature then.
    double temperature(std::chrono::microseconds at) const;

private:
    std::chrono::microseconds since_;   // last change of the target
    double celsius_since_;               // temperature then
    double target_;
};

}  // namespace modules
