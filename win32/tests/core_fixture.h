// A one-dialog program for the layer's tests, in the programs' own style: it records what
// its dialog procedure receives and runs the test's hooks on the program thread.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fixture {

enum Dialog { MAIN = 100, SIMPLE = 200, UNKNOWN_CLASS = 300, SECOND = 400, MNEMONICS = 500, MISSING = 999 };

enum Control {
    NUMBER_EDIT = 10,  // ES_NUMBER
    TEXT_EDIT = 11,    // starts with "abc"
    SEND = 12,
    DEFAULT = 13,      // BS_DEFPUSHBUTTON
    GROUP = 14,
    HIDDEN = 15,       // a tab stop without WS_VISIBLE
    GRAYED = 16,       // a tab stop with WS_DISABLED
    SIMPLE_EDIT = 20,
    SIMPLE_BUTTON = 21,
    CLOSE_SECOND = 41,
    MNEMONIC_EDIT = 50,
    WRITE = 51,           // "&Ecrire"
    NO_MNEMONIC = 52,     // "&&Lire"
    READ = 53,            // "&Lire"
    GRAYED_MNEMONIC = 54,
    VALUE_EDIT = 55,      // after the static "&Valeur"
    NAME_EDIT = 56,       // after the SS_NOPREFIX static "&Nom"
};

constexpr UINT WM_TEST_NOTIFY = WM_USER + 1;

struct Event {
    HWND dialog;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    std::chrono::microseconds at;  // the layer's clock when it arrived
};

// What the program does. Set before the session starts; the program thread reads it.
struct Script {
    bool null_instance = false;   // DialogBoxParamA gets NULL instead of WinMain's instance
    int dialog = MAIN;
    const char *dialog_name = nullptr;  // the template's name, instead of `dialog`
    LPARAM init_param = 0;
    bool focus_first = false;     // WM_INITDIALOG returns TRUE
    bool quit_on_destroy = true;  // WM_DESTROY posts the quit message, as the programs do
    std::function<void(HWND dialog)> on_init;
    // Returns whether the command was handled.
    std::function<bool(HWND dialog, int id, int code)> on_command;
    // Messages from WM_USER up.
    std::function<void(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)> on_posted;
};

// Written by the program thread; read by the test once the session has settled.
struct Record {
    std::vector<Event> events;      // WM_INITDIALOG, WM_COMMAND, WM_CLOSE, WM_DESTROY, WM_USER and up
    std::vector<std::string> notes; // what the hooks write down
    INT_PTR dialog_result = -2;     // what DialogBoxParamA returned
    std::thread::id program_thread;
};

extern Script script;
extern Record record;

// The default script and an empty record.
void reset();

int WINAPI program(HINSTANCE instance, HINSTANCE, LPSTR, int);

// The events of one message, in order.
std::vector<Event> events_of(UINT message);

// The second dialog, modal on `owner`: its WM_DESTROY notes whether the owner is enabled.
INT_PTR open_second_dialog(HWND owner);

}  // namespace fixture
