// The program's compiled resources, registered during static initialisation, read when a
// dialog asks for its template.
#include "program_resources.h"

#include <w32layer/resources.h>

#include <res_file.h>

#include <charconv>
#include <cstdint>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

namespace w32layer {
namespace {

struct Registry {
    std::mutex mutex;
    // Views only: the registered bytes must stay in place for as long as resources are looked up.
    std::vector<std::span<const std::uint8_t>> files;
};

// Built on first use, so registering from another file's static initialiser works in whatever
// order they run.
Registry &registry()
{
    static Registry instance;
    return instance;
}

// "#123" names the ordinal 123, as on Windows; other names are ASCII in practice.
ResourceId resource_id(LPCSTR name)
{
    // A pointer value below 65536 is the ordinal itself; null gives 0.
    if (IS_INTRESOURCE(name))
        return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(name));
    std::string_view text(name);
    std::uint16_t ordinal = 0;
    if (text.starts_with('#')) {
        // The whole rest must be a number that fits 16 bits: "#123" gives 123, while "#12x" and
        // "#70000" are looked up as plain names.
        auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), ordinal);
        if (error == std::errc() && end == text.data() + text.size())
            return ordinal;
    }
    std::u16string wide;
    for (unsigned char c : text)
        wide.push_back(c);
    return wide;
}

std::string describe(LPCSTR name)
{
    if (IS_INTRESOURCE(name))
        return std::to_string(reinterpret_cast<std::uintptr_t>(name));
    return '"' + std::string(name) + '"';
}

}  // namespace

void register_program_resources(const unsigned char *res_file, std::size_t size)
{
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    r.files.emplace_back(res_file, size);
}

// Searches the files in the order they were registered and takes the first match. Each call parses
// them afresh, and a malformed file ends the search even when a later one has the resource.
std::optional<std::span<const std::uint8_t>> find_program_resource(std::uint16_t type, LPCSTR name,
                                                                   const char *what, std::string &error)
{
    std::vector<std::span<const std::uint8_t>> files;
    {
        Registry &r = registry();
        std::lock_guard lock(r.mutex);
        // Copies the views so that the parsing below runs without the lock.
        files = r.files;
    }
    ResourceId id = resource_id(name);
    for (std::span<const std::uint8_t> file : files) {
        std::optional<std::vector<Resource>> resources = read_res_file(file, error);
        if (!resources) {
            error = "the program's resources are malformed: " + error;
            return std::nullopt;
        }
        if (const Resource *found = find_resource(*resources, ResourceId(type), id))
            return found->data;
    }
    error = std::string(what) + " " + describe(name) + " is not in the program's resources";
    return std::nullopt;
}

// Both failures leave a full message in `error`: the lookup writes its own, while a parse error
// gets the template's name put in front.
std::optional<DialogTemplate> load_dialog_template(LPCSTR name, std::string &error)
{
    std::optional<std::span<const std::uint8_t>> data =
        find_program_resource(resource_type_dialog, name, "dialog template", error);
    if (!data)
        return std::nullopt;
    std::optional<DialogTemplate> dialog = parse_dialog_template(*data, error);
    if (!dialog)
        error = "dialog template " + describe(name) + " is malformed: " + error;
    return dialog;
}

}  // namespace w32layer
