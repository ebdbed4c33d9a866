#include "back_end_registry.h"

#include <algorithm>

namespace lorvex {

namespace {

// Built on first use, so that registrations from any file's initialisation find it ready.
std::vector<BackEndKind> &kinds()
{
    static std::vector<BackEndKind> registered;
    return registered;
}

}  // namespace

const std::vector<BackEndKind> &back_end_kinds()
{
    return kinds();
}

const BackEndKind *find_back_end(const std::vector<BackEndKind> &kinds, std::string_view name)
{
    auto found = std::find_if(kinds.begin(), kinds.end(), [&](const BackEndKind &k) { return k.name == name; });
    return found == kinds.end() ? nullptr : &*found;
}

BackEndRegistration::BackEndRegistration(BackEndKind kind)
{
    kinds().push_back(std::move(kind));
}

}  // namespace lorvex
