// LoadIconA: the program's icons from its resources, and the system's application icon.
// Like Windows, it hands out one shared handle per icon, however often it is loaded.
#include "icons.h"

#include "front_end.h"
#include "program_resources.h"

#include <res_file.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace w32layer {
namespace {

// The size LoadIcon loads: the system's large icon.
constexpr int icon_side = 32;
constexpr std::uintptr_t first_icon_handle = 0x20000010;
// The system's icons run from IDI_APPLICATION to this one.
const LPCSTR last_system_icon = MAKEINTRESOURCEA(32518);

struct IconTable {
    std::mutex mutex;
    std::map<std::uintptr_t, IconImage> images;
    std::map<std::string, HICON> loaded;  // by the resource's name, "#id" for an ordinal
    std::uintptr_t next_handle = first_icon_handle;
};

IconTable &table()
{
    static IconTable instance;
    return instance;
}

std::string name_key(LPCSTR name)
{
    if (IS_INTRESOURCE(name))
        return '#' + std::to_string(reinterpret_cast<std::uintptr_t>(name));
    std::string key(name);
    for (char &c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

// The system's application icon: a small window with a blue title bar.
IconImage application_icon()
{
    constexpr std::uint32_t frame = 0xFF404040, title = 0xFF000080, client = 0xFFFFFFFF;
    IconImage image{icon_side, icon_side, std::vector<std::uint32_t>(icon_side * icon_side, 0)};
    for (int y = 3; y < 29; y++)
        for (int x = 2; x < 30; x++) {
            bool edge = y == 3 || y == 28 || x == 2 || x == 29;
            image.pixels[static_cast<std::size_t>(y * icon_side + x)] = edge ? frame : y < 9 ? title : client;
        }
    return image;
}

std::optional<IconImage> program_icon(LPCSTR name)
{
    std::string error;
    std::optional<std::span<const std::uint8_t>> group =
        find_program_resource(resource_type_group_icon, name, "icon group", error);
    if (!group) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return std::nullopt;
    }
    std::optional<IconImage> image;
    if (std::optional<std::uint16_t> id = pick_icon_image(*group, icon_side, icon_side, error))
        if (auto data = find_program_resource(resource_type_icon, MAKEINTRESOURCEA(*id), "icon image", error))
            image = decode_icon_image(*data, error);
    if (!image) {
        std::fprintf(stderr, "win32 layer: LoadIconA: %s\n", error.c_str());
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    }
    return image;
}

}  // namespace

std::optional<IconImage> icon_image(HICON icon)
{
    IconTable &t = table();
    std::lock_guard lock(t.mutex);
    auto found = t.images.find(reinterpret_cast<std::uintptr_t>(icon));
    if (found == t.images.end())
        return std::nullopt;
    return found->second;
}

void reset_icons()
{
    IconTable &t = table();
    std::lock_guard lock(t.mutex);
    t.images.clear();
    t.loaded.clear();
}

}  // namespace w32layer

using namespace w32layer;

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName)
{
    if (!lpIconName || (hInstance && hInstance != front_end::program_instance())) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The system's icons are the ordinals loaded without a module; the layer has one.
    std::string key = (hInstance ? "" : "system ") + name_key(lpIconName);
    IconTable &t = table();
    {
        std::lock_guard lock(t.mutex);
        if (auto found = t.loaded.find(key); found != t.loaded.end())
            return found->second;
    }
    std::optional<IconImage> image;
    if (hInstance)
        image = program_icon(lpIconName);
    else if (lpIconName == IDI_APPLICATION)
        image = application_icon();
    else if (IS_INTRESOURCE(lpIconName) && lpIconName > IDI_APPLICATION && lpIconName <= last_system_icon)
        std::fprintf(stderr, "win32 layer: LoadIconA: of the system's icons, only IDI_APPLICATION is supported\n");
    if (!image) {
        if (!hInstance)
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard lock(t.mutex);
    auto handle = reinterpret_cast<HICON>(t.next_handle);
    t.next_handle += 4;
    t.images.emplace(reinterpret_cast<std::uintptr_t>(handle), std::move(*image));
    t.loaded.emplace(key, handle);
    return handle;
}
