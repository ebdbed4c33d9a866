/*
 * Simulates an I/O module whose outputs are looped back to its inputs, except that analog output 0
 * heats a body and analog input 0 reads its temperature. Frames enter through receive(), which
 * stores outputs or answers a request from the stored state. The caller supplies the time, so
 * heater changes and readings must use the same clock.
 */
#include "simulated_module.h"

#include <algorithm>

namespace modules {

namespace {

bool has_data(const lorvex::Frame &frame, std::initializer_list<std::uint8_t> data)
{
    // The length is compared first, so bytes beyond the frame's length do not count.
    return frame.length == data.size() && std::equal(data.begin(), data.end(), frame.data.begin());
}

bool is_request(const lorvex::Frame &frame)
{
    return has_data(frame, {0x01, 0x61});
}

bool is_initialisation(const lorvex::Frame &frame)
{
    return has_data(frame, {0x01, 'A'}) || has_data(frame, {0x01, 'P'}) || has_data(frame, {0x01, 'Q'});
}

}  // namespace

SimulatedModule::SimulatedModule(std::chrono::microseconds start) : body_(start) {}

std::uint8_t SimulatedModule::digital_inputs() const
{
    return digital_outputs_;
}

AnalogValues SimulatedModule::analog_inputs(std::chrono::microseconds at) const
{
    AnalogValues inputs = analog_outputs_;
    inputs[0] = adc_reading(body_.temperature(at));
    return inputs;
}

void SimulatedModule::set_analog_outputs(const lorvex::Frame &frame, std::chrono::microseconds at)
{
    for (int k = 0; k < analog_channels; k++) {
        // Words are low byte first: FF 0F gives 0x0FFF. Values above full_scale are capped, and
        // the heater gets the capped value too.
        auto word = static_cast<std::uint16_t>(frame.data[2 * k] | frame.data[2 * k + 1] << 8);
        analog_outputs_[k] = std::min(word, full_scale);
    }
    body_.set_heater(analog_outputs_[0], at);
}

lorvex::Frame SimulatedModule::input_reply() const
{
    lorvex::Frame answer;
    answer.id = input_reply_id;
    answer.length = 1;
    answer.data[0] = digital_inputs();
    return answer;
}

lorvex::Frame SimulatedModule::acquisition_reply(std::chrono::microseconds at) const
{
    lorvex::Frame answer;
    answer.id = acquisition_reply_id;
    answer.length = 8;
    AnalogValues inputs = analog_inputs(at);
    for (int k = 0; k < analog_channels; k++) {
        answer.data[2 * k] = static_cast<std::uint8_t>(inputs[k] & 0xFF);
        answer.data[2 * k + 1] = static_cast<std::uint8_t>(inputs[k] >> 8);
    }
    return answer;
}

std::optional<lorvex::Frame> SimulatedModule::receive(const lorvex::Frame &frame,
                                                      std::chrono::microseconds at)
{
    // Extended frames and remote requests are ignored even if their identifier matches one below.
    if (frame.extended || frame.rtr)
        return std::nullopt;
    switch (frame.id) {
    case initialisation_id:
        if (is_initialisation(frame))
            initialisation_ = static_cast<char>(frame.data[1]);
        break;
    case output_byte_id:
        // A frame of the wrong length leaves the outputs as they were and gets no reply.
        if (frame.length == 1)
            digital_outputs_ = frame.data[0];
        break;
    case output_word_id:
        if (frame.length == 8)
            set_analog_outputs(frame, at);
        break;
    case input_read_id:
        if (is_request(frame))
            return input_reply();
        break;
    case acquisition_id:
        if (is_request(frame))
            return acquisition_reply(at);
        break;
    }
    return std::nullopt;
}

}  // namespace modules
