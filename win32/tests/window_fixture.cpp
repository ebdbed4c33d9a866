/*
 * Runs a scripted window program and logs what happens to it. The program reads its settings from
 * one shared object and appends results to another, with no locking, so resetting and scripting
 * must come before it starts. Two query functions then filter the logged messages, keeping their
 * order of arrival.
 */
#include "window_fixture.h"

#include <algorithm>

namespace window_fixture {

Script script;
Record record;

void reset()
{
    script = Script();
    record = Record();
}

namespace {

void paint(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    // Copied once BeginPaint has filled it in; paints[i] and draw_results[i] describe the same
    // paint.
    record.paints.push_back(ps);
    RECT client;
    GetClientRect(window, &client);
    record.draw_results.push_back(DrawTextA(dc, script.text, -1, &client, script.format));
    EndPaint(window, &ps);
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Logged before handling, so a message sent while this one is handled comes after it.
    record.events.push_back({message, wparam, lparam});
    switch (message) {
    case WM_CREATE:
        // A result of -1 makes CreateWindowExA return NULL, and the show step is then skipped.
        return script.create_result;
    case WM_PAINT:
        paint(window);
        return 0;
    case WM_TEST_BOX:
        MessageBoxA(window, "Une bo\xEEte", " ", MB_OK);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

int WINAPI program(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    WNDCLASSA window_class = {};
    window_class.style = script.class_style;
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorA(NULL, IDC_ARROW);
    // Zero is WHITE_BRUSH, a valid choice; only negatives leave the class without a brush.
    if (script.background >= 0)
        window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(script.background));
    window_class.lpszClassName = CLASS_NAME;
    RegisterClassA(&window_class);

    record.created = CreateWindowExA(0, CLASS_NAME, "Fen\xEAtre d'essai", script.style, script.x, script.y,
                                     script.width, script.height, NULL, NULL, instance, NULL);
    if (record.created) {
        ShowWindow(record.created, show);
        // Sends any pending WM_PAINT straight to the window procedure, so after_show runs with
        // that paint already recorded.
        UpdateWindow(record.created);
        if (script.after_show)
            script.after_show(record.created);
    }
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // WM_QUIT carries the PostQuitMessage code, here 0.
    return static_cast<int>(msg.wParam);
}

std::vector<UINT> messages(const std::vector<UINT> &ignored)
{
    std::vector<UINT> received;
    for (const Event &event : record.events)
        if (std::find(ignored.begin(), ignored.end(), event.message) == ignored.end())
            received.push_back(event.message);
    return received;
}

std::vector<Event> events_of(UINT message)
{
    std::vector<Event> events;
    for (const Event &event : record.events)
        if (event.message == message)
            events.push_back(event);
    return events;
}

}  // namespace window_fixture
