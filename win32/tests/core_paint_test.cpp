// Painting: the update region, erasing with the class brush, DrawTextA and repainting on resize.
#include "window_test.h"

#include <w32layer/client_area.h>

#include <variant>
#include <vector>

namespace {

using w32layer::DrawnText;
using w32layer::FilledRect;
using w32layer::headless::DrawnTextView;
using window_fixture::messages;
using window_fixture::record;
using window_fixture::script;

using CorePaintTest = WindowTest;

// Checks each edge with EXPECT rather than ASSERT, so one failing call reports all the edges that
// differ, and adds the caller's label to tell table rows apart.
void expect_rect(const RECT &actual, const RECT &expected, const char *what)
{
    EXPECT_EQ(actual.left, expected.left) << what;
    EXPECT_EQ(actual.top, expected.top) << what;
    EXPECT_EQ(actual.right, expected.right) << what;
    EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

TEST_F(CorePaintTest, TheFirstPaintErasesWithTheClassBrushThenDrawsTheText)
{
    std::vector<HWND> painted;
    // The listener must be in place before start(), because the first paint already happens there.
    // It captures a local by reference, so it is taken off again below, before that vector goes
    // out of scope.
    w32layer::front_end::set_paint_listener([&painted](HWND window) { painted.push_back(window); });
    start();
    w32layer::front_end::set_paint_listener(nullptr);
    EXPECT_EQ(painted, std::vector<HWND>{window()});
    ASSERT_EQ(record.paints.size(), 1u);
    EXPECT_FALSE(record.paints[0].fErase);  // DefWindowProcA erased it
    // The client area is three quarters of a 1024 x 768 screen less the frame: 768 - 8 = 760 wide
    // and 576 - 26 = 550 high. The first paint covers all of it.
    expect_rect(record.paints[0].rcPaint, {0, 0, 760, 550}, "update rectangle");

    w32layer::PaintRecord drawn = w32layer::front_end::drawing_of(window());
    // The record keeps drawing order: the fill from erasing comes first, then the text. The size
    // is asserted before the entries are indexed.
    ASSERT_EQ(drawn.size(), 2u);
    const auto *fill = std::get_if<FilledRect>(&drawn[0].shape);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->colour, RGB(255, 255, 255));
    expect_rect(fill->area, {0, 0, 760, 550}, "erased");
    const auto *text = std::get_if<DrawnText>(&drawn[1].shape);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Texte au milieu");
    expect_rect(drawn[1].clip, {0, 0, 760, 550}, "clip");
}

TEST_F(CorePaintTest, AClassWithoutABrushLeavesTheErasingToThePaint)
{
    // Here the class has no brush, so default processing cannot erase. BeginPaint then reports
    // fErase as true, and the record holds the text with no fill before it.
    script.background = -1;
    start();
    ASSERT_EQ(record.paints.size(), 1u);
    EXPECT_TRUE(record.paints[0].fErase);
    w32layer::PaintRecord drawn = w32layer::front_end::drawing_of(window());
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<DrawnText>(drawn[0].shape));
}

TEST_F(CorePaintTest, DrawTextPlacesASingleLineAsItsFormatSays)
{
    struct Case {
        const char *name;
        UINT format;
        RECT sits;   // "Texte au milieu": 15 characters of 8 x 16 pixels, in 760 x 550
        int result;  // what DrawTextA returns
    };
    // The text is 15 x 8 = 120 wide, so centring gives (760 - 120) / 2 = 320 and (550 - 16) / 2 =
    // 267. The result is the bottom of the text measured from the top of the rectangle: 267 + 16 =
    // 283. Without DT_SINGLELINE, DT_VCENTER has no effect and the text stays at the top, giving
    // 16.
    const Case cases[] = {
        {"centred", DT_SINGLELINE | DT_VCENTER | DT_CENTER, {320, 267, 440, 283}, 283},
        {"top left", DT_SINGLELINE, {0, 0, 120, 16}, 16},
        {"bottom right", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, {640, 534, 760, 550}, 550},
        {"vertical centring needs a single line", DT_VCENTER | DT_CENTER, {320, 0, 440, 16}, 16},
    };
    for (const Case &c : cases) {
        // Every row runs the program afresh. The fixture's state is reset before the format is
        // set, as start() paints with it, and the session is ended before the next row begins.
        window_fixture::reset();
        script.format = c.format;
        start();
        std::vector<DrawnTextView> texts = session->drawn_texts(window());
        ASSERT_EQ(texts.size(), 1u) << c.name;
        expect_rect(texts[0].rect, c.sits, c.name);
        // The layout is the rectangle the text was arranged in, here the whole client area, while
        // rect is the part the letters take up.
        expect_rect(texts[0].layout, {0, 0, 760, 550}, c.name);
        EXPECT_EQ(texts[0].format, c.format) << c.name;
        EXPECT_EQ(record.draw_results, std::vector<int>{c.result}) << c.name;
        session.reset();
    }
}

TEST_F(CorePaintTest, DrawTextRefusesPrefixesItCannotShowAndStaleDeviceContexts)
{
    std::vector<int> results;
    // The literal is split after \xE9 because a hex escape takes as many hex digits as follow, and
    // the 'c' of "crire" is one.
    script.text = "Lire & \xE9" "crire";
    script.after_show = [&results](HWND) {
        RECT rect{0, 0, 100, 20};
        // The device context was recorded during the first paint, which is over by the time
        // after_show runs. The length of -1 says that the text ends at its NUL.
        results.push_back(DrawTextA(record.paints[0].hdc, "apr\xE8s", -1, &rect, DT_SINGLELINE));
    };
    start();
    EXPECT_EQ(record.draw_results, std::vector<int>{0});  // '&' underlines the next letter on Windows
    EXPECT_EQ(results, std::vector<int>{0});              // the paint has ended
    // A refused call must leave no trace in the drawing, not just return 0.
    EXPECT_TRUE(session->drawn_texts(window()).empty());

    session.reset();
    window_fixture::reset();
    script.text = "Lire & \xE9" "crire";
    // With DT_NOPREFIX the '&' is an ordinary character, so the text refused above is now drawn
    // whole.
    script.format = DT_SINGLELINE | DT_NOPREFIX;
    start();
    ASSERT_EQ(session->drawn_texts(window()).size(), 1u);
    EXPECT_EQ(session->drawn_texts(window())[0].text, "Lire & \xE9" "crire");
}

TEST_F(CorePaintTest, ResizingSendsWmSizeThenRepaintsWhatTheClassAsks)
{
    struct Case {
        const char *name;
        UINT class_style;
        SIZE size;
        bool repainted;
        RECT update;  // the repaint's update rectangle
    };
    // The window starts at 760 x 550. A redraw style counts only when its own dimension changes:
    // growing from 550 to 600 high with CS_HREDRAW repaints just the new strip 550..600, but with
    // CS_VREDRAW the whole client area. Without styles, shrinking uncovers nothing, so no paint
    // follows.
    const Case cases[] = {
        {"both styles, smaller", CS_HREDRAW | CS_VREDRAW, {400, 300}, true, {0, 0, 400, 300}},
        {"both styles, larger", CS_HREDRAW | CS_VREDRAW, {900, 600}, true, {0, 0, 900, 600}},
        {"no style, wider", 0, {800, 550}, true, {760, 0, 800, 550}},
        {"no style, smaller", 0, {400, 300}, false, {}},
        {"horizontal style, taller", CS_HREDRAW, {760, 600}, true, {0, 550, 760, 600}},
        {"vertical style, taller", CS_VREDRAW, {760, 600}, true, {0, 0, 760, 600}},
    };
    for (const Case &c : cases) {
        window_fixture::reset();
        script.class_style = c.class_style;
        start();
        // Creation has already sent WM_SIZE and painted once. Clearing both lists leaves just what
        // the resize causes.
        record.events.clear();
        record.paints.clear();
        session->resize(window(), c.size);

        SIZE client = session->client_size(window());
        EXPECT_EQ(client.cx, c.size.cx) << c.name;
        EXPECT_EQ(client.cy, c.size.cy) << c.name;
        // WM_SIZE comes first, so the program knows the new size when it paints. WM_ERASEBKGND
        // follows WM_PAINT because it is sent while the paint is being handled.
        std::vector<UINT> expected{WM_SIZE};
        if (c.repainted)
            expected.insert(expected.end(), {WM_PAINT, WM_ERASEBKGND});
        EXPECT_EQ(messages(), expected) << c.name;
        ASSERT_EQ(window_fixture::events_of(WM_SIZE).size(), 1u) << c.name;
        EXPECT_EQ(window_fixture::events_of(WM_SIZE)[0].lparam, MAKELPARAM(c.size.cx, c.size.cy)) << c.name;
        if (c.repainted) {
            ASSERT_EQ(record.paints.size(), 1u) << c.name;
            expect_rect(record.paints[0].rcPaint, c.update, c.name);
        }
        session.reset();
    }
}

TEST_F(CorePaintTest, AfterARepaintOnlyWhatCanBeSeenIsKept)
{
    start();
    for (LONG width : {300, 500, 700})
        session->resize(window(), SIZE{width, 200});
    // Each whole repaint hides the last one: the record is one fill and the centred text.
    w32layer::PaintRecord drawn = w32layer::front_end::drawing_of(window());
    ASSERT_EQ(drawn.size(), 2u);
    std::vector<DrawnTextView> texts = session->drawn_texts(window());
    ASSERT_EQ(texts.size(), 1u);
    // The last size decides the place: (700 - 120) / 2 = 290 across and (200 - 16) / 2 = 92 down.
    expect_rect(texts[0].rect, {290, 92, 410, 108}, "centred in 700 x 200");

    // A paint of a strip alone keeps what lies outside it.
    session.reset();
    window_fixture::reset();
    // Without redraw styles, widening from 760 to 800 invalidates the strip 760..800 alone, so the
    // earlier drawing outside it has to survive.
    script.class_style = 0;
    start();
    session->resize(window(), SIZE{800, 550});
    texts = session->drawn_texts(window());
    // Both texts stay in the record. The first keeps its place from the 760 layout, and the second
    // is centred for 800: (800 - 120) / 2 = 340. Its rectangle is reported in full although the
    // paint was limited to the strip.
    ASSERT_EQ(texts.size(), 2u);
    expect_rect(texts[0].rect, {320, 267, 440, 283}, "the first text");
    expect_rect(texts[1].rect, {340, 267, 460, 283}, "the second, seen only in the strip");
}

}  // namespace
