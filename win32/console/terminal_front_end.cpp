/*
 * Plays a program through a headless Session from typed lines and prints its windows as text. For
 * each line, run() takes a snapshot of the caption, control texts and boxes, lets perform() turn
 * the line into Session calls, and has print_changes() compare the snapshot with the new state. A
 * command that cannot be carried out throws std::invalid_argument, which run() prints before it
 * goes on to the next line. Texts from the Session are in code page 1252 and become UTF-8 only
 * when printed; typed text is converted the other way.
 */
#include "terminal_front_end.h"

#include "code_page.h"

#include <cctype>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace w32layer::console {
namespace {

using headless::ControlView;
using headless::DrawnTextView;
using headless::MessageBoxView;
using headless::Session;
using w32layer::MouseButton;

const char HELP[] =
    "commands:\n"
    "  type ID TEXT   type TEXT into control ID\n"
    "  click ID       click control ID\n"
    "  key NAME       press esc, enter, tab, shift-tab or space\n"
    "  alt LETTER     press Alt with LETTER (a button's mnemonic)\n"
    "  left, right    click with that mouse button in the middle of the main window\n"
    "  close          the close box of the active window\n"
    "  ok             OK on the topmost message box\n"
    "  show           the window and its boxes again\n"
    "  (end of input closes the program's window)\n";

std::string shown(const std::string &cp1252)
{
    return cp1252_to_utf8(cp1252);
}

// What the person sees, to tell them only what changed after each command.
struct Screen {
    std::string caption;
    // Keyed by window handle, not by control ID, because several controls may share an ID such as
    // 0xFFFF.
    std::map<HWND, std::string> texts;
    std::vector<HWND> boxes;
};

// Without a main window the caption and texts stay empty, so a window that closes or opens shows
// up as a changed caption, provided it has one.
Screen look(const Session &session)
{
    Screen screen;
    if (HWND window = session.main_window()) {
        screen.caption = session.window_text(window);
        for (const ControlView &control : session.controls(window))
            screen.texts[control.control] = control.text;
    }
    for (const MessageBoxView &box : session.message_boxes())
        screen.boxes.push_back(box.box);
    return screen;
}

std::string control_line(const ControlView &control)
{
    std::ostringstream line;
    // 0xFFFF is -1 in 16 bits, the usual ID for controls nobody refers to, and is shown in that
    // form.
    line << "  [" << (control.id == 0xFFFF ? -1 : control.id) << "] " << control.class_name << " \""
         << shown(control.text) << "\"";
    return line.str();
}

void print_box(const MessageBoxView &box)
{
    std::cout << "message box \"" << shown(box.caption) << "\": " << shown(box.text) << "   [OK]\n";
}

void print_all(const Session &session)
{
    if (HWND window = session.main_window()) {
        std::cout << "window \"" << shown(session.window_text(window)) << "\"\n";
        for (const ControlView &control : session.controls(window))
            std::cout << control_line(control) << '\n';
        for (const DrawnTextView &drawn : session.drawn_texts(window))
            std::cout << "  drawn \"" << shown(drawn.text) << "\"\n";
    }
    for (const MessageBoxView &box : session.message_boxes())
        print_box(box);
}

// A click where a user would aim: the middle of the main window's client area.
void click_main_window(Session &session, MouseButton button)
{
    HWND window = session.main_window();
    if (!window)
        throw std::invalid_argument("no window is open");
    // The point is relative to the client area: a client area of 301 by 200 is clicked at (150,
    // 100).
    SIZE client = session.client_size(window);
    session.click(window, POINT{client.cx / 2, client.cy / 2}, button);
}

void print_changes(const Session &session, const Screen &before)
{
    Screen after = look(session);
    // A new caption is taken as a different view, so everything is printed instead of the single
    // differences.
    if (after.caption != before.caption) {
        print_all(session);
        return;
    }
    if (HWND window = session.main_window()) {
        for (const ControlView &control : session.controls(window)) {
            auto old = before.texts.find(control.control);
            // A control that was not there before counts as changed too. Controls and boxes that
            // have gone are not mentioned.
            if (old == before.texts.end() || old->second != control.text)
                std::cout << control_line(control) << '\n';
        }
    }
    for (const MessageBoxView &box : session.message_boxes()) {
        bool seen = false;
        for (HWND old : before.boxes)
            seen = seen || old == box.box;
        if (!seen)
            print_box(box);
    }
}

int virtual_key(const std::string &name)
{
    // Only keys pressed without a modifier belong here; perform() handles shift-tab itself before
    // it looks in this table.
    static const std::map<std::string, int> keys = {
        {"esc", VK_ESCAPE}, {"enter", VK_RETURN}, {"tab", VK_TAB}, {"space", VK_SPACE}};
    auto key = keys.find(name);
    if (key == keys.end())
        throw std::invalid_argument("no key named \"" + name + "\"");
    return key->second;
}

int control_id(std::istringstream &words)
{
    int id;
    // Reads the leading digits only and leaves the rest in the stream, where the type command
    // finds its text.
    if (!(words >> id))
        throw std::invalid_argument("a control ID is needed");
    return id;
}

void perform(Session &session, const std::string &line)
{
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "type") {
        int id = control_id(words);
        std::string text;
        // Skips the blanks before the text but keeps those inside and after it. With nothing after
        // the ID, the text stays empty and is still passed on.
        std::getline(words >> std::ws, text);
        session.type_text(id, utf8_to_cp1252(text));
    } else if (command == "click") {
        session.click_button(control_id(words));
    } else if (command == "key") {
        std::string name;
        words >> name;
        if (name == "shift-tab")
            session.press_key(VK_TAB, headless::Modifier::shift);
        else
            session.press_key(virtual_key(name));
    } else if (command == "alt") {
        std::string letter;
        // The cast matters for bytes of 0x80 and up: where char is signed they would be negative,
        // which isalnum and toupper do not accept.
        if (!(words >> letter) || letter.size() != 1 || !std::isalnum(static_cast<unsigned char>(letter[0])))
            throw std::invalid_argument("a letter or digit is needed");
        // The virtual key code of a letter or digit is its upper-case ASCII code, so "o" must
        // become 'O' (0x4F) first.
        session.press_key(std::toupper(static_cast<unsigned char>(letter[0])), headless::Modifier::alt);
    } else if (command == "left" || command == "right") {
        click_main_window(session, command == "left" ? MouseButton::left : MouseButton::right);
    } else if (command == "close") {
        session.click_close_box();
    } else if (command == "ok") {
        if (session.message_boxes().empty())
            throw std::invalid_argument("no message box is open");
        session.press_ok();
    } else if (command == "show") {
        print_all(session);
    } else if (!command.empty()) {
        // An unknown command gets the help, while a blank line does nothing except let run() print
        // what has changed.
        std::cout << HELP;
    }
}

}  // namespace

int run(headless::WinMainEntry entry)
{
    Session session(entry, ClockKind::real_clock);
    std::cout << HELP;
    print_all(session);
    std::string line;
    // The program is checked first, so no prompt appears once it has ended. The comma prints and
    // flushes the prompt, then the result of getline decides whether the loop goes on.
    while (!session.finished() && (std::cout << "> " << std::flush, std::getline(std::cin, line))) {
        // Taken after the line has been read, so the comparison covers what changes from here on.
        Screen before = look(session);
        try {
            perform(session, line);
        } catch (const std::invalid_argument &error) {
            // Only a bad command is handled here; other kinds of exception leave run(). The
            // changes are still printed afterwards, since the program runs on the real clock and
            // may have moved on meanwhile.
            std::cout << error.what() << '\n';
        }
        if (!session.finished())
            print_changes(session, before);
    }
    // Reached with the program still running only when the input has ended.
    if (!session.finished() && session.main_window())
        session.click_close_box();
    if (!session.finished())
        return 0;   // the Session ends a program that ignores its close box
    std::cout << "the program ended with exit code " << session.exit_code() << '\n';
    return session.exit_code();
}

}  // namespace w32layer::console
