/*
 * Paints a dialog's background and its controls with FLTK calls, from each control's rectangle,
 * style bits and text. paint_control skips invisible controls, selects the font and then picks a
 * painter by class name and button type. The painters measure and place text with FLTK's current
 * font, so they rely on that selection having been made first. Current colour, line style and clip
 * stack are shared by all drawing too: a painter sets its colours before use, pops the clip it
 * pushes and restores the line style it changes.
 */
#include "control_painter.h"

#include "code_page.h"
#include "text_layout.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace w32layer::fltk {
namespace {

// Windows 95's system colours.
const Fl_Color face = fl_rgb_color(192, 192, 192);
const Fl_Color shadow = fl_rgb_color(128, 128, 128);
const Fl_Color highlight = fl_rgb_color(255, 255, 255);
const Fl_Color dark = fl_rgb_color(0, 0, 0);
const Fl_Color window_colour = fl_rgb_color(255, 255, 255);

struct Box {
    int x, y, w, h;
    // Moves all four sides inwards, so the size shrinks by twice `by` and can turn negative for a
    // tiny control; edge draws nothing then.
    Box inset(int by) const { return {x + by, y + by, w - 2 * by, h - 2 * by}; }
};

Box box_of(const RECT &rect)
{
    // The right and bottom of a RECT lie just outside it, so 10 to 85 is a width of 75 with no
    // added one.
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// One pixel of edge: the top and left lines in one colour, the bottom and right in another.
void edge(const Box &box, Fl_Color top_left, Fl_Color bottom_right)
{
    if (box.w <= 0 || box.h <= 0)
        return;
    fl_color(top_left);
    fl_xyline(box.x, box.y, box.x + box.w - 2);
    fl_yxline(box.x, box.y, box.y + box.h - 2);
    fl_color(bottom_right);
    fl_xyline(box.x, box.y + box.h - 1, box.x + box.w - 1);
    fl_yxline(box.x + box.w - 1, box.y, box.y + box.h - 1);
}

int text_width(const std::string &cp1252)
{
    std::string utf8 = cp1252_to_utf8(cp1252);
    return static_cast<int>(fl_width(utf8.c_str()));
}

// One line of text from its left end and baseline, the underlined character marked; a
// disabled control's text is embossed.
void draw_line(const std::string &cp1252, int x, int baseline, int underlined, bool enabled)
{
    std::string utf8 = cp1252_to_utf8(cp1252);
    auto draw = [&](int dx, Fl_Color colour) {
        fl_color(colour);
        fl_draw(utf8.c_str(), x + dx, baseline + dx);
        // `underlined` counts code page 1252 characters, one byte each, so the text is cut before
        // its conversion; the same index into the UTF-8 string could fall elsewhere or split a
        // character.
        if (underlined >= 0 && underlined < static_cast<int>(cp1252.size())) {
            int from = text_width(cp1252.substr(0, static_cast<std::size_t>(underlined)));
            int width = text_width(cp1252.substr(static_cast<std::size_t>(underlined), 1));
            fl_xyline(x + dx + from, baseline + dx + 1, x + dx + from + width - 1);
        }
    };
    // The light copy, one pixel right and down, must come first so that the grey text lies on top
    // of it.
    if (!enabled)
        draw(1, highlight);
    draw(0, enabled ? dark : shadow);
}

int baseline_in(int top, int height)
{
    // Centres the line's height, then steps down to its baseline: a 13-pixel line with descent 3
    // in a height of 23 gives top + 5 + 13 - 3, or top + 15.
    return top + (height - fl_height()) / 2 + fl_height() - fl_descent();
}

bool enabled(const display::ControlState &control)
{
    return (control.style & WS_DISABLED) == 0;
}

void paint_push_button(const display::ControlState &control, const ControlLook &look)
{
    Box box = box_of(control.rect);
    fl_color(face);
    fl_rectf(box.x, box.y, box.w, box.h);
    int shift = 0;
    // A pressed button gets two flat frames instead of the raised bevel, and its caption moves one
    // pixel right and down. The default frame is not drawn in this state.
    if (control.pressed) {
        fl_color(dark);
        fl_rect(box.x, box.y, box.w, box.h);
        fl_color(shadow);
        fl_rect(box.x + 1, box.y + 1, box.w - 2, box.h - 2);
        shift = 1;
    } else {
        Box bevel = box;
        if (look.default_frame) {
            fl_color(dark);
            fl_rect(box.x, box.y, box.w, box.h);
            // The black frame takes the outermost pixel, so the bevel moves in by one to stay
            // whole.
            bevel = box.inset(1);
        }
        edge(bevel, highlight, dark);
        edge(bevel.inset(1), face, shadow);
    }
    PrefixedText text = take_prefixes(control.text);
    fl_push_clip(box.x + 2, box.y + 2, box.w - 4, box.h - 4);
    draw_line(text.shown, box.x + (box.w - text_width(text.shown)) / 2 + shift,
              baseline_in(box.y, box.h) + shift, text.underlined, enabled(control));
    fl_pop_clip();
    if (look.focused) {
        Box focus = box.inset(3);
        fl_color(dark);
        fl_line_style(FL_DOT);
        fl_rect(focus.x, focus.y, focus.w, focus.h);
        // The line style outlasts this call; left dotted, it would carry over to the frames and
        // lines drawn next.
        fl_line_style(0);
    }
}

// An etched frame whose top line the caption breaks.
void paint_group_box(const display::ControlState &control)
{
    Box box = box_of(control.rect);
    int top = box.y + fl_height() / 2;
    // One pixel narrower and shorter than the space available, so that the light copy drawn one
    // pixel further right and down still ends inside the control. The interior is not filled,
    // which leaves controls inside the group untouched.
    Box frame{box.x, top, box.w - 1, box.y + box.h - top - 1};
    fl_color(shadow);
    fl_rect(frame.x, frame.y, frame.w, frame.h);
    fl_color(highlight);
    fl_rect(frame.x + 1, frame.y + 1, frame.w, frame.h);
    PrefixedText text = take_prefixes(control.text);
    if (text.shown.empty())
        return;
    constexpr int caption_left = 8, gap = 2;
    fl_color(face);
    // Wipes the part of the frame's top line behind the caption, with a gap on either side: a
    // caption 40 pixels wide clears from 6 to 50.
    fl_rectf(box.x + caption_left - gap, box.y, text_width(text.shown) + 2 * gap, fl_height());
    draw_line(text.shown, box.x + caption_left, box.y + fl_height() - fl_descent(), text.underlined,
              enabled(control));
}

Alignment alignment_of(DWORD style)
{
    // The low two bits have the same meaning for static texts and edits: 1 is centred, 2 is
    // right-aligned, and 0 and 3 fall through to left.
    switch (style & 0x3) {
    case 1:
        return Alignment::centre;
    case 2:
        return Alignment::right;
    }
    return Alignment::left;
}

MeasureText measure_text()
{
    return [](std::string_view text) { return text_width(std::string(text)); };
}

void paint_static(const display::ControlState &control)
{
    Box box = box_of(control.rect);
    bool bordered = control.style & WS_BORDER;
    if (bordered) {
        edge(box, shadow, highlight);
        box = box.inset(1);
    }
    PrefixedText text = (control.style & SS_NOPREFIX) ? PrefixedText{control.text, -1} : take_prefixes(control.text);
    Alignment alignment = alignment_of(control.style);
    // A box too low for two lines is not wrapped: with 13-pixel lines, a height of 25 stays on one
    // line and 26 may wrap.
    bool single_line = (control.style & SS_CENTERIMAGE) || box.h < 2 * fl_height();
    std::vector<std::string> lines = break_lines(text.shown, box.w, !single_line, measure_text());
    // Liberation Sans runs a little wider than the font the dialogs were drawn for: a plain
    // left-aligned text may run past its right edge rather than lose its end.
    bool may_overflow = alignment == Alignment::left && !bordered && single_line;
    fl_push_clip(box.x, box.y, may_overflow ? box.w + fl_height() * 2 : box.w, box.h);
    int top = (control.style & SS_CENTERIMAGE) ? box.y + (box.h - fl_height()) / 2 : box.y;
    int underlined = text.underlined;
    for (const std::string &line : lines) {
        int width = text_width(line);
        int left = alignment == Alignment::left ? 0 : text_start(width, box.w, alignment);
        // A text 120 pixels wide in a box of 100 starts at -10, and the clip removes 10 pixels at
        // each end.
        if (alignment != Alignment::left && width > box.w)
            left = (box.w - width) / 2;  // too wide: Windows cuts both ends of a centred text
        draw_line(line, box.x + left, top + fl_height() - fl_descent(), underlined, enabled(control));
        // Makes the index relative to the next line, counting one character for the break: index 8
        // after a line of 5 becomes 2. draw_line ignores it while it is past the line's end or
        // negative.
        underlined -= static_cast<int>(line.size()) + 1;
        top += fl_height();
    }
    fl_pop_clip();
}

void paint_edit(const display::ControlState &control, const ControlLook &look)
{
    Box box = box_of(control.rect);
    if (control.style & WS_BORDER) {
        edge(box, shadow, highlight);
        edge(box.inset(1), dark, face);
        box = box.inset(2);
    }
    fl_color(enabled(control) ? window_colour : face);
    fl_rectf(box.x, box.y, box.w, box.h);
    // One pixel of margin left and right for the text. It goes to draw_line without take_prefixes,
    // so an '&' in an edit is shown as typed.
    Box format = {box.x + 1, box.y, box.w - 2, box.h};
    int width = text_width(control.text);
    int left = format.x + text_start(width, format.w, alignment_of(control.style));
    fl_push_clip(box.x, box.y, box.w, box.h);
    draw_line(control.text, left, baseline_in(format.y, format.h), -1, enabled(control));
    if (look.focused) {
        // A steady caret at the end of the text: a blinking one would wake the program's
        // display twice a second while it idles.
        int caret = std::min(left + width, format.x + format.w - 1);
        int top = format.y + (format.h - fl_height()) / 2;
        fl_color(dark);
        fl_yxline(caret, top, top + fl_height() - 1);
    }
    fl_pop_clip();
}

}  // namespace

// Has to run before the controls are painted, since it covers the whole area; static texts and
// group boxes draw straight onto this background.
void paint_dialog_face(int width, int height)
{
    fl_color(face);
    fl_rectf(0, 0, width, height);
}

void paint_control(const display::ControlState &control, const ControlLook &look, const Font &font)
{
    if (!(control.style & WS_VISIBLE))
        return;
    fl_font(font.face, font.size);
    if (control.class_name == "BUTTON") {
        // The button type is a number in the masked bits, not a set of flags, so it is compared
        // whole. Every other type is painted as a push button.
        if ((control.style & BS_TYPEMASK) == BS_GROUPBOX)
            paint_group_box(control);
        else
            paint_push_button(control, look);
    } else if (control.class_name == "EDIT") {
        paint_edit(control, look);
    } else if (control.class_name == "STATIC") {
        paint_static(control);
    }
}

}  // namespace w32layer::fltk
