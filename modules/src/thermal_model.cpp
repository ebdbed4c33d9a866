/*
 * Turns a heater level into the temperature the body tends to, and tracks the body as a single
 * anchor: a time, the temperature then and the target since. A reading evaluates the exponential
 * from that anchor and leaves it alone; a heater change works out the temperature first, then
 * moves the anchor there.
 */
#include "thermal_model.h"

#include <algorithm>
#include <cmath>

namespace modules {

double target_celsius(std::uint16_t level)
{
    level = std::min(level, full_scale);
    if (level <= heater_off_level)
        return ambient_celsius;
    double power = double(level - heater_off_level) / double(full_scale - heater_off_level);
    return ambient_celsius + power * (full_heat_celsius - ambient_celsius);
}

std::uint16_t adc_reading(double celsius)
{
    double raw = std::round(celsius * 40.96);
    return static_cast<std::uint16_t>(std::clamp(raw, 0.0, double(full_scale)));
}

ThermalModel::ThermalModel(std::chrono::microseconds start)
    : since_(start), celsius_since_(ambient_celsius), target_(ambient_celsius)
{
}

void ThermalModel::set_heater(std::uint16_t level, std::chrono::microseconds at)
{
    double target = target_celsius(level);
    // The same heat again changes nothing: re-anchoring would only add rounding.
    if (target == target_)
        return;
    at = std::max(at, since_);
    // Must come before since_ and target_ are overwritten: temperature() still needs the old curve
    // to find where the body is at the change.
    celsius_since_ = temperature(at);
    since_ = at;
    target_ = target;
}

double ThermalModel::temperature(std::chrono::microseconds at) const
{
    if (at <= since_)
        return celsius_since_;
    std::chrono::duration<double> elapsed = at - since_;
    std::chrono::duration<double> tau = time_constant;
    return target_ + (celsius_since_ - target_) * std::exp(-elapsed / tau);
}

}  // namespace modules
