// The compiled resource file (.res) that windres writes for a program's .rc: a sequence of
// entries, each a header naming the resource followed by its data, all DWORD-aligned.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace w32layer {

// Resource type ordinals the layer reads.
inline constexpr std::uint16_t resource_type_icon = 3;
inline constexpr std::uint16_t resource_type_dialog = 5;
inline constexpr std::uint16_t resource_type_group_icon = 14;

// A resource type or name: a 16-bit ordinal or a UTF-16 name (which windres writes in
// upper case).
using ResourceId = std::variant<std::uint16_t, std::u16string>;

struct Resource {
    ResourceId type;
    ResourceId name;
    std::uint16_t language = 0;
    std::span<const std::uint8_t> data;  // within the bytes given to read_res_file
};

// Reads every resource of a .res file image, in file order, skipping the empty entry that
// opens the file. The resources' data points into `bytes`, which must outlive them.
// Malformed input (a length or offset past the end, a name without its terminator, a
// misaligned header) gives nullopt and a message in `error`.
std::optional<std::vector<Resource>> read_res_file(std::span<const std::uint8_t> bytes,
                                                   std::string &error);

// The first resource of that ordinal type and ordinal name, in any language; null if none.
const Resource *find_resource(const std::vector<Resource> &resources, std::uint16_t type,
                              std::uint16_t id);

// The same for any type and name; names compare without regard to ASCII case, as
// Windows looks them up.
const Resource *find_resource(const std::vector<Resource> &resources, const ResourceId &type,
                              const ResourceId &name);

}  // namespace w32layer
