#include "compiled_dialog.h"

#include <res_file.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace program_tests {

CompiledDialog compiled_dialog(const std::string &res_file, std::uint16_t id)
{
    std::ifstream file(res_file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string error;
    std::optional<std::vector<w32layer::Resource>> resources = w32layer::read_res_file(bytes, error);
    if (!resources)
        throw std::runtime_error(res_file + ": " + error);
    const w32layer::Resource *resource = w32layer::find_resource(*resources, w32layer::resource_type_dialog, id);
    if (!resource)
        throw std::runtime_error(res_file + ": no dialog " + std::to_string(id));
    std::optional<w32layer::DialogTemplate> dialog = w32layer::parse_dialog_template(resource->data, error);
    if (!dialog)
        throw std::runtime_error(res_file + ": dialog " + std::to_string(id) + ": " + error);
    return {*dialog, resource->language};
}

}  // namespace program_tests
