/*
 * Splits a compiled resource file into its entries and finds one by type and name. read_res_file
 * walks the file with entry as the offset of the current header, and checks both stored sizes
 * against the bytes left before it takes any part of them. One bad entry fails the whole file.
 * find_resource returns a pointer into the caller's vector, which is valid only while that vector
 * is neither changed nor destroyed.
 */
#include "res_file.h"

#include "byte_reader.h"

#include <algorithm>

namespace w32layer {

namespace {

// DataSize and HeaderSize, which open every header.
constexpr std::size_t size_fields = 8;

// Offset 37 becomes 40, and 40 stays 40.
std::size_t align4(std::size_t offset) { return (offset + 3) / 4 * 4; }

// The entry windres writes first, which marks the file as 32-bit and holds nothing.
bool is_opening_entry(const Resource &resource) {
    return resource.type == ResourceId(std::uint16_t{0}) &&
           resource.name == ResourceId(std::uint16_t{0}) && resource.data.empty();
}

char16_t ascii_upper(char16_t c) {
    // Only a to z are folded; accented letters must match exactly.
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool same_id(const ResourceId &a, const ResourceId &b) {
    const auto *a_name = std::get_if<std::u16string>(&a);
    const auto *b_name = std::get_if<std::u16string>(&b);
    // If either side is an ordinal, the variants are compared as they are, so ordinal 5 does not
    // match the name "5".
    if (a_name == nullptr || b_name == nullptr)
        return a == b;
    return std::ranges::equal(*a_name, *b_name, {}, ascii_upper, ascii_upper);
}

}  // namespace

std::optional<std::vector<Resource>> read_res_file(std::span<const std::uint8_t> bytes,
                                                   std::string &error) {
    std::vector<Resource> resources;
    std::size_t entry = 0;
    for (std::size_t index = 0; entry < bytes.size(); ++index) {
        const std::string where =
            "resource file: entry " + std::to_string(index) + " at offset " + std::to_string(entry);
        const std::size_t left = bytes.size() - entry;
        if (left < size_fields) {
            error = where + ": header cut short, " + std::to_string(left) + " bytes left";
            return std::nullopt;
        }
        ByteReader sizes(bytes.subspan(entry, size_fields));
        const std::uint32_t data_size = sizes.u32("data size");
        const std::uint32_t header_size = sizes.u32("header size");
        // The lower limit also makes sure that the header's own size fields can be skipped below.
        if (header_size < size_fields || header_size % 4 != 0) {
            error = where + ": header size " + std::to_string(header_size) +
                    " is not a whole number of DWORDs covering its size fields";
            return std::nullopt;
        }
        // This must precede the data check, whose left - header_size would wrap if the header were
        // larger than the rest.
        if (header_size > left) {
            error = where + ": header size " + std::to_string(header_size) + " goes past the end";
            return std::nullopt;
        }
        if (data_size > left - header_size) {
            error = where + ": data size " + std::to_string(data_size) + " goes past the end";
            return std::nullopt;
        }

        // The reader sees the header alone, so a type or name without its NUL fails instead of
        // running on into the data.
        ByteReader header(bytes.subspan(entry, header_size));
        header.skip(size_fields, "size fields");
        Resource resource;
        resource.type = header.name_or_ordinal("type");
        resource.name = header.name_or_ordinal("name");
        // Names can end off a DWORD boundary: 8 bytes of sizes, a 4-byte ordinal and the name "AB"
        // with its NUL end at 18, and the version starts at 20.
        header.align(4);
        header.u32("data version");
        header.u16("memory flags");
        resource.language = header.u16("language");
        header.u32("version");
        header.u32("characteristics");
        if (header.failed()) {
            error = where + ": header: " + header.error();
            return std::nullopt;
        }
        resource.data = bytes.subspan(entry + header_size, data_size);
        // Only the first entry can be dropped; an empty one like it further on is kept.
        if (index != 0 || !is_opening_entry(resource))
            resources.push_back(std::move(resource));
        // Padding may be missing after the last entry: the offset then lands past the end, and the
        // loop stops normally.
        entry = align4(entry + header_size + data_size);
    }
    return resources;
}

const Resource *find_resource(const std::vector<Resource> &resources, std::uint16_t type,
                              std::uint16_t id) {
    return find_resource(resources, ResourceId(type), ResourceId(id));
}

const Resource *find_resource(const std::vector<Resource> &resources, const ResourceId &type,
                              const ResourceId &name) {
    // The first match in file order wins. Language is not compared, so of two translations the
    // earlier is returned.
    const auto found = std::ranges::find_if(resources, [&](const Resource &resource) {
        return same_id(resource.type, type) && same_id(resource.name, name);
    });
    return found == resources.end() ? nullptr : &*found;
}

}  // namespace w32layer
