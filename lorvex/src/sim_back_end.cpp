// LORVEX_BUS=sim, the default: the simulated bus with its module, in the process. Loading
// the driver powers the module up; releasing it ends the simulated world.
#include "back_end_registry.h"
#include "sim_bus.h"

namespace lorvex {

namespace {

class SimBackEnd final : public BackEnd {
public:
    explicit SimBackEnd(BackEndContext context) : context_(std::move(context)) {}

    std::optional<std::string> claim() override
    {
        bus_ = std::make_shared<SimBus>(context_.clock, context_.deliver);
        return std::nullopt;
    }
    void release() override { bus_.reset(); }

    bool open() override
    {
        if (!bus_)
            return false;
        bus_->set_listening(true);
        return true;
    }
    void close() override
    {
        if (bus_)
            bus_->set_listening(false);
    }
    bool send(const Frame &frame) override
    {
        if (!bus_)
            return false;
        bus_->transmit(frame);
        return true;
    }

private:
    const BackEndContext context_;
    std::shared_ptr<SimBus> bus_;
};

const BackEndRegistration registration{
    {"sim", false, [](BackEndContext context) { return std::make_unique<SimBackEnd>(std::move(context)); }}};

}  // namespace

}  // namespace lorvex
