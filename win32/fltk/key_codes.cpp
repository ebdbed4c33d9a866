/*
 * Turns what FLTK reports of a key into the two things a Windows key message needs, a virtual key
 * and a Windows-1252 character. WindowView::key calls typed_character first, since whether the key
 * typed anything decides what virtual_key answers for a key it does not list. Neither keeps state
 * between calls beyond one constant table.
 */
#include "key_codes.h"

#include "code_page.h"

#include <FL/Enumerations.H>

#include <map>

namespace w32layer::fltk {

WPARAM virtual_key(int key, bool types_character)
{
    if (key >= 'a' && key <= 'z')
        return static_cast<WPARAM>(key - 'a' + 'A');
    if (key >= '0' && key <= '9')
        return static_cast<WPARAM>(key);
    if (key >= FL_KP + '0' && key <= FL_KP + '9')
        return static_cast<WPARAM>(VK_NUMPAD0 + key - (FL_KP + '0'));
    // Built once, on the first call that gets past the letter and digit ranges. Left and right
    // modifiers share one virtual key.
    static const std::map<int, WPARAM> named = {
        {FL_BackSpace, VK_BACK},   {FL_Tab, VK_TAB},          {FL_Enter, VK_RETURN},
        {FL_KP_Enter, VK_RETURN},  {FL_Escape, VK_ESCAPE},    {' ', VK_SPACE},
        {FL_Shift_L, VK_SHIFT},    {FL_Shift_R, VK_SHIFT},    {FL_Control_L, VK_CONTROL},
        {FL_Control_R, VK_CONTROL}, {FL_Alt_L, VK_MENU},      {FL_Alt_R, VK_MENU},
        {FL_Home, VK_HOME},        {FL_End, VK_END},          {FL_Left, VK_LEFT},
        {FL_Up, VK_UP},            {FL_Right, VK_RIGHT},      {FL_Down, VK_DOWN},
        {FL_Delete, VK_DELETE},    {FL_KP + '*', VK_MULTIPLY}, {FL_KP + '+', VK_ADD},
        {FL_KP + '-', VK_SUBTRACT}, {FL_KP + '.', VK_DECIMAL}, {FL_KP + '/', VK_DIVIDE},
        {';', VK_OEM_1},           {'=', VK_OEM_PLUS},        {',', VK_OEM_COMMA},
        {'-', VK_OEM_MINUS},       {'.', VK_OEM_PERIOD},      {'/', VK_OEM_2},
        {'`', VK_OEM_3},           {'[', VK_OEM_4},           {'\\', VK_OEM_5},
        {']', VK_OEM_6},           {'\'', VK_OEM_7},
    };
    if (auto found = named.find(key); found != named.end())
        return found->second;
    // On 0, WindowView::key drops the event and posts nothing.
    return types_character ? VK_PACKET : 0;
}

char typed_character(std::string_view utf8)
{
    if (utf8.empty())
        return '\0';
    std::string cp1252 = utf8_to_cp1252(utf8);
    // A '?' that was not typed as one marks a character that could not be converted.
    if (cp1252.size() != 1 || (cp1252[0] == '?' && utf8 != "?"))
        return '\0';
    return cp1252[0];
}

}  // namespace w32layer::fltk
