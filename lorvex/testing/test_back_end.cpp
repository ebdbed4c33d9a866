// LORVEX_BUS=test: a bus on which nothing answers. The test sets its faults, injects the
// frames the program receives and reads back what it sent; the calls are counted by the
// library itself, whatever the bus.
#include "test_bus.h"

#include "../src/back_end_registry.h"
#include "../src/library_state.h"

#include <mutex>

namespace lorvex::test_bus {

namespace {

struct Bench {
    std::mutex mutex;
    Faults faults;
    std::vector<SentFrame> sent;
};

Bench &bench()
{
    static Bench shared;
    return shared;
}

Faults faults()
{
    std::lock_guard lock(bench().mutex);
    return bench().faults;
}

class TestBackEnd final : public BackEnd {
public:
    explicit TestBackEnd(BusClock clock) : clock_(std::move(clock)) {}

    std::optional<std::string> claim() override
    {
        if (faults().driver_load_fails)
            return "lorvex: the test bus does not load the driver (driver_load_fails)";
        return std::nullopt;
    }
    void release() override {}

    bool open() override { return !faults().open_fails; }
    void close() override {}
    bool send(const Frame &frame) override
    {
        std::lock_guard lock(bench().mutex);
        bench().sent.push_back({frame, clock_.now()});
        return true;
    }

private:
    const BusClock clock_;
};

const BackEndRegistration registration{
    {"test", false, [](BackEndContext context) { return std::make_unique<TestBackEnd>(std::move(context.clock)); }}};

}  // namespace

void reset(Faults new_faults)
{
    {
        std::lock_guard lock(bench().mutex);
        bench().faults = new_faults;
        bench().sent.clear();
    }
    library().reset(new_faults.registration_fails);
}

void inject(const Frame &frame)
{
    library().take_frame(frame);
}

std::vector<SentFrame> sent()
{
    std::lock_guard lock(bench().mutex);
    return bench().sent;
}

Calls calls()
{
    return library().calls();
}

}  // namespace lorvex::test_bus
