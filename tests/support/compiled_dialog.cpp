/*
 * Loads a compiled resource file, picks one resource by type and id, and compares a dialog
 * template with an expected layout. compiled_resource() finds the raw bytes, compiled_dialog()
 * parses them as a template and carries the language along, and expect_dialog_layout() checks the
 * result field by field. Failures to load or parse are thrown, while differences in layout are
 * reported as test failures.
 */
#include "compiled_dialog.h"

#include <res_file.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace program_tests {

CompiledResource compiled_resource(const std::string &res_file, std::uint16_t type, std::uint16_t id)
{
    std::ifstream file(res_file, std::ios::binary);
    // A file that cannot be opened raises nothing here; it gives no bytes, and the verdict is left
    // to read_res_file().
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string error;
    std::optional<std::vector<w32layer::Resource>> resources = w32layer::read_res_file(bytes, error);
    if (!resources)
        throw std::runtime_error(res_file + ": " + error);
    const w32layer::Resource *resource = w32layer::find_resource(*resources, type, id);
    if (!resource)
        throw std::runtime_error(res_file + ": no resource " + std::to_string(id) + " of type " +
                                 std::to_string(type));
    // The data is copied out because `resource` points into `resources`, which ends with this
    // function.
    return {{resource->data.begin(), resource->data.end()}, resource->language};
}

CompiledDialog compiled_dialog(const std::string &res_file, std::uint16_t id)
{
    CompiledResource resource = compiled_resource(res_file, w32layer::resource_type_dialog, id);
    std::string error;
    std::optional<w32layer::DialogTemplate> dialog = w32layer::parse_dialog_template(resource.data, error);
    if (!dialog)
        throw std::runtime_error(res_file + ": dialog " + std::to_string(id) + ": " + error);
    return {*dialog, resource.language};
}

void expect_dialog_layout(const std::string &res_file, std::uint16_t id, const ExpectedDialog &expected)
{
    CompiledDialog compiled = compiled_dialog(res_file, id);
    const w32layer::DialogTemplate &dialog = compiled.dialog;
    EXPECT_EQ(compiled.language, 0x040C);   // French
    EXPECT_EQ(dialog.caption, expected.caption);
    EXPECT_EQ(dialog.style, expected.style);
    // Compared as one vector, so a mismatch shows all four numbers together.
    EXPECT_EQ((std::vector<int>{dialog.x, dialog.y, dialog.cx, dialog.cy}),
              (std::vector<int>{expected.x, expected.y, expected.cx, expected.cy}));
    EXPECT_EQ(dialog.point_size, 8);
    EXPECT_EQ(dialog.font_name, "MS Sans Serif");

    // A different count ends the function here, so the index below stays within both lists.
    ASSERT_EQ(dialog.items.size(), expected.controls.size());
    for (std::size_t i = 0; i < expected.controls.size(); i++) {
        const ExpectedControl &c = expected.controls[i];
        const w32layer::DialogItemTemplate &item = dialog.items[i];
        SCOPED_TRACE(c.text);
        EXPECT_EQ(item.id, c.id);
        EXPECT_EQ(item.window_class, c.window_class);
        EXPECT_EQ(item.text, c.text);
        EXPECT_EQ((std::vector<int>{item.x, item.y, item.cx, item.cy}), (std::vector<int>{c.x, c.y, c.cx, c.cy}));
        EXPECT_EQ(item.style, c.style);
    }
}

}  // namespace program_tests
