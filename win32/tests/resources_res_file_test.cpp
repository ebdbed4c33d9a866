/*
 * Checks that read_res_file splits a compiled resource file into entries and that find_resource
 * looks them up by type and name. The fixture class reads the compiled file once per test, and the
 * resources it holds are views into the bytes kept beside them. Truncated, malformed and garbled
 * files must end in an error with a text or in resources that stay within the buffer. The cut test
 * works out the valid end points on its own, so that it doesn't lean on the reader it checks.
 */
#include "res_file.h"

#include "resources_test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

namespace w32layer {
namespace {

using test::Bytes;

constexpr std::uint16_t rcdata = 10;
// A language id has the primary language in its low ten bits and the sublanguage above them: 1 <<
// 10 | 12 is 0x040C.
constexpr std::uint16_t french = 0x040C;   // LANGUAGE 12, 1
constexpr std::uint16_t english = 0x0409;  // LANGUAGE 9, 1

// Copies the bytes by length, so a zero byte would not end the text.
std::string as_text(std::span<const std::uint8_t> data) { return {data.begin(), data.end()}; }

class ResourcesResFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(bytes.empty()) << "cannot read " << RESOURCES_FIXTURE;
        auto read = read_res_file(bytes, error);
        ASSERT_TRUE(read) << error;
        resources = std::move(*read);
    }

    // Must stay unchanged while resources is in use, because each resource's data points into it.
    std::vector<std::uint8_t> bytes = test::read_fixture();
    std::string error;
    std::vector<Resource> resources;
};

TEST_F(ResourcesResFile, ReadsEveryResourceAndSkipsTheOpeningEntry) {
    // Four resources have ordinals for both type and name and one has strings for both. The
    // opening entry would make it six.
    ASSERT_EQ(resources.size(), 5u);
    std::set<std::pair<std::uint16_t, std::uint16_t>> ordinal_ids;
    for (const Resource &resource : resources) {
        const auto *type = std::get_if<std::uint16_t>(&resource.type);
        const auto *name = std::get_if<std::uint16_t>(&resource.name);
        // The named resource has no ordinals and is left out of the set;
        // FindsByNameWithoutRegardToCase covers it.
        if (type != nullptr && name != nullptr)
            ordinal_ids.emplace(*type, *name);
    }
    const std::set<std::pair<std::uint16_t, std::uint16_t>> expected = {
        {resource_type_dialog, 101}, {resource_type_dialog, 1002}, {resource_type_dialog, 1003},
        {rcdata, 300}};
    EXPECT_EQ(ordinal_ids, expected);
}

TEST_F(ResourcesResFile, FindsByOrdinalsInAnyLanguage) {
    // No language is passed, so the French dialog is found just as the English data below is.
    const Resource *dialog = find_resource(resources, resource_type_dialog, 1002);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->language, french);
    EXPECT_EQ(dialog->data.size(), 0xD2u);
    EXPECT_EQ(dialog->data[0], 0xC0);  // the style's low byte comes first

    const Resource *data = find_resource(resources, rcdata, 300);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->language, english);
    EXPECT_EQ(as_text(data->data), "x");

    // The id 300 exists, but as raw data: type and name must both match.
    EXPECT_EQ(find_resource(resources, resource_type_dialog, 300), nullptr);
    EXPECT_EQ(find_resource(resources, resource_type_icon, 1002), nullptr);
    EXPECT_EQ(find_resource(resources, resource_type_group_icon, 102), nullptr);
}

TEST_F(ResourcesResFile, FindsByNameWithoutRegardToCase) {
    // windres writes the names in upper case.
    const Resource *found =
        find_resource(resources, ResourceId(u"configuration"), ResourceId(u"Settings"));
    // Case is ignored only in the comparison; the resource keeps its names as the file spells
    // them.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::get<std::u16string>(found->type), u"CONFIGURATION");
    EXPECT_EQ(std::get<std::u16string>(found->name), u"SETTINGS");
    EXPECT_EQ(found->language, english);
    EXPECT_EQ(as_text(found->data), "abc");

    // One extra letter must be enough to miss, so a match on a shared beginning is not accepted.
    EXPECT_EQ(find_resource(resources, ResourceId(u"CONFIGURATIONS"), ResourceId(u"SETTINGS")),
              nullptr);
    // A name never matches an ordinal, even one that reads the same.
    const ResourceId dialog_type(resource_type_dialog);
    EXPECT_EQ(find_resource(resources, dialog_type, ResourceId(u"1002")), nullptr);
    EXPECT_NE(find_resource(resources, dialog_type, ResourceId(std::uint16_t{1002})), nullptr);
}

TEST_F(ResourcesResFile, DataStartsOnDwordBoundaries) {
    // The offset is taken from the start of the file, not from the address in memory, since the
    // format aligns entries within the file.
    for (const Resource &resource : resources)
        EXPECT_EQ((resource.data.data() - bytes.data()) % 4, 0);
}

// The offsets where a file may end: before an entry, or after the data of the last one,
// whose padding may be missing.
std::set<std::size_t> entry_boundaries(const std::vector<std::uint8_t> &bytes) {
    // 0 is a valid end because an empty file reads as one with no resources.
    std::set<std::size_t> ends = {0};
    // The two size fields take 8 bytes; with fewer left there is no further entry to measure.
    for (std::size_t entry = 0; entry + 8 <= bytes.size();) {
        // Little-endian. The top byte is widened to unsigned before the shift, because shifting it
        // as an int could reach the sign bit.
        const std::uint32_t data_size = bytes[entry] | bytes[entry + 1] << 8 |
                                        bytes[entry + 2] << 16 |
                                        static_cast<std::uint32_t>(bytes[entry + 3]) << 24;
        const std::uint32_t header_size = bytes[entry + 4] | bytes[entry + 5] << 8;
        const std::size_t data_end = entry + header_size + data_size;
        // Rounds up to the next multiple of 4: data that ends at 33 puts the next entry at 36.
        entry = (data_end + 3) / 4 * 4;
        // Each length from the end of the data to the next entry counts as a valid end, so for
        // that example 33, 34, 35 and 36.
        for (std::size_t end = data_end; end <= entry; ++end)
            ends.insert(end);
    }
    return ends;
}

TEST_F(ResourcesResFile, EveryCutInsideAnEntryIsAnError) {
    const std::set<std::size_t> boundaries = entry_boundaries(bytes);
    // The opening entry and the five resources give at least six end points besides 0. Fewer would
    // mean the scan stopped early and the checks below prove little.
    ASSERT_GT(boundaries.size(), 6u);
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        std::string cut_error;
        const auto read = read_res_file(std::span(bytes).first(length), cut_error);
        if (boundaries.contains(length)) {
            EXPECT_TRUE(read) << "cut at " << length << ": " << cut_error;
        } else {
            EXPECT_FALSE(read) << "cut at " << length;
            EXPECT_FALSE(cut_error.empty()) << "cut at " << length;
        }
    }
}

// One entry after the opening one: a dialog type with the given name part of its header.
Bytes one_entry(std::uint32_t data_size, std::uint32_t header_size, const Bytes &names) {
    Bytes file;
    // The opening entry: no data, a 32-byte header, ordinal 0 as type and name, and zeros in the
    // other fields.
    file.u32(0).u32(32).ordinal(0).ordinal(0).u32(0).u16(0).u16(0).u32(0).u32(0);
    // Both sizes are written as given, even when they don't fit what follows; that is how the
    // malformed cases are made.
    file.u32(data_size).u32(header_size);
    file.data.insert(file.data.end(), names.data.begin(), names.data.end());
    // Pads the names, then writes the 16 bytes of fixed fields, the language among them. With two
    // ordinals as names the true header size is 8 + 8 + 16 = 32. The data is left for the caller
    // to add.
    file.align4().u32(0).u16(0x1030).u16(french).u32(0).u32(0);
    return file;
}

// Both message and entry must appear in the error. The opening entry counts as entry 0, so a fault
// in the entry under test is reported as entry 1.
struct MalformedCase {
    const char *what;
    Bytes file;
    const char *message;  // parts of the expected error
    const char *entry;
};

TEST(ResourcesResFileMalformed, GivesAClearError) {
    Bytes dialog_names;
    dialog_names.ordinal(resource_type_dialog).ordinal(7);
    // Names that run to the end of their header without a terminator.
    Bytes unterminated;
    // This name and the type below each have 20 bytes of header left, room for ten of the twelve
    // letters. More bytes follow in the file, so the reader must stop at the header's end and not
    // run on in search of a zero word.
    unterminated.ordinal(resource_type_dialog);
    Bytes unterminated_type;
    for (const char c : std::string("ABCDEFGHIJKL")) {
        unterminated.u16(static_cast<std::uint8_t>(c));
        unterminated_type.u16(static_cast<std::uint8_t>(c));
    }

    // Each case changes one thing in an entry that would otherwise be valid. The size 24, for
    // example, leaves 8 bytes after the two ordinals where 16 are needed, and the trailing word is
    // too short to be a third header.
    MalformedCase cases[] = {
        {"data past the end", one_entry(4, 32, dialog_names), "data size 4", "entry 1"},
        {"header past the end", one_entry(0, 64, dialog_names), "header size 64", "entry 1"},
        {"header without its size fields", one_entry(0, 4, dialog_names), "header size 4",
         "entry 1"},
        {"misaligned header size", one_entry(0, 30, dialog_names), "header size 30", "entry 1"},
        {"name without terminator", one_entry(0, 32, unterminated), "name: no terminating NUL",
         "entry 1"},
        {"type without terminator", one_entry(0, 28, unterminated_type),
         "type: no terminating NUL", "entry 1"},
        {"header too short for its fields", one_entry(0, 24, dialog_names), "bytes needed",
         "entry 1"},
        {"trailing bytes", Bytes(one_entry(0, 32, dialog_names)).u16(0), "header cut short",
         "entry 2"},
    };
    for (MalformedCase &c : cases) {
        std::string error;
        EXPECT_FALSE(read_res_file(c.file.data, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.entry), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ResourcesResFileMalformed, AWellFormedHandMadeFileReads) {
    Bytes names;
    names.ordinal(resource_type_dialog).ordinal(7);
    Bytes file = one_entry(3, 32, names);
    // The data ends the file at byte 67 without padding to 68, which must be accepted. This also
    // shows that one_entry builds a readable file when its sizes are right.
    file.u8('a').u8('b').u8('c');
    std::string error;
    const auto read = read_res_file(file.data, error);
    ASSERT_TRUE(read) << error;
    // Only the entry under test is returned; the opening one is skipped.
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ(as_text(read->front().data), "abc");
    EXPECT_EQ(read->front().language, french);
}

TEST(ResourcesResFileMalformed, EmptyInputHoldsNoResources) {
    std::string error;
    const auto read = read_res_file({}, error);
    ASSERT_TRUE(read) << error;
    EXPECT_TRUE(read->empty());
}

TEST_F(ResourcesResFile, GarbledBytesGiveAResultOrAnError) {
    // The fixed seed repeats the same 2000 damaged files on each run.
    std::mt19937 random(1234);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> garbled = bytes;
        for (int k = 0; k < 4; ++k)
            garbled[random() % garbled.size()] = static_cast<std::uint8_t>(random());
        std::string garbled_error;
        const auto read = read_res_file(garbled, garbled_error);
        if (!read) {
            EXPECT_FALSE(garbled_error.empty());
            continue;
        }
        // When a garbled file still reads, no resource may reach past the buffer, whatever its
        // size fields say. The views point into garbled, so they are checked before the round
        // ends.
        for (const Resource &resource : *read) {
            EXPECT_LE(resource.data.data() + resource.data.size(),
                      garbled.data() + garbled.size());
        }
    }
}

}  // namespace
}  // namespace w32layer
