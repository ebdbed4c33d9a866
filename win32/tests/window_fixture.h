// A one-window program for the layer's tests, in the programs' own style: it registers its
// class, creates and shows its window, runs its own loop, and records what its window
// procedure receives.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace window_fixture {

constexpr char CLASS_NAME[] = "Essai";
constexpr UINT WM_TEST_BOX = WM_USER + 1;  // opens a message box owned by the window

struct Event {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

// What the program does. Set before the session starts; the program thread reads it.
struct Script {
    UINT class_style = CS_HREDRAW | CS_VREDRAW;
    int background = WHITE_BRUSH;  // a stock brush, or -1 for none
    DWORD style = WS_OVERLAPPEDWINDOW;
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
    LRESULT create_result = 0;  // what WM_CREATE returns
    const char *text = "Texte au milieu";  // drawn in WM_PAINT over the whole client area
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    // Runs on the program thread once the window is shown and updated.
    std::function<void(HWND window)> after_show;
};

// Written by the program thread; read by the test once the session has settled.
struct Record {
    HWND created = nullptr;        // what CreateWindowExA returned
    std::vector<Event> events;     // every message the window procedure received
    std::vector<PAINTSTRUCT> paints;
    std::vector<int> draw_results;  // what DrawTextA returned
};

extern Script script;
extern Record record;

void reset();

int WINAPI program(HINSTANCE instance, HINSTANCE, LPSTR, int show);

// The messages received, in order, leaving out `ignored`.
std::vector<UINT> messages(const std::vector<UINT> &ignored = {});
std::vector<Event> events_of(UINT message);

}  // namespace window_fixture
