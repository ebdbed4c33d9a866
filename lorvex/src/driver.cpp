// The driver stand-in: opening "\\.\TRUVEL.VXD" loads the driver, closing its handle
// releases it. Registered with the layer as the library loads, which also starts the library
// (its trace's wall-clock time counts from then).
#include "library_state.h"

#include <w32layer/device.h>

namespace {

struct DriverRegistration {
    DriverRegistration()
    {
        lorvex::library();
        w32layer::register_device("TRUVEL.VXD", [] { return lorvex::library().load_driver(); });
    }
};

const DriverRegistration registration;

}  // namespace
