// The back ends built into this library, by the name that LORVEX_BUS gives them. Each back
// end registers itself from its own file as the library loads.
#pragma once

#include "back_end.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lorvex {

using BackEndFactory = std::function<std::unique_ptr<BackEnd>(BackEndContext)>;

struct BackEndKind {
    std::string name;
    bool takes_argument = false;   // set as "name:argument"
    BackEndFactory make;
};

const std::vector<BackEndKind> &back_end_kinds();
// The kind of that name among `kinds`, or null.
const BackEndKind *find_back_end(const std::vector<BackEndKind> &kinds, std::string_view name);

// Registers a back end for the life of the library: `const BackEndRegistration r{...};`
struct BackEndRegistration {
    explicit BackEndRegistration(BackEndKind kind);
};

}  // namespace lorvex
