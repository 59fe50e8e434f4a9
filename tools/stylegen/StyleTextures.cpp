// The control textures: small nine-part images whose corners keep their size and whose edges
// and centre stretch over the control.
#include "StyleArt.h"

#include <cmath>
#include <functional>

namespace stylegen {

namespace {

// Draws the textures of one colour scheme and returns them as a list of named canvases. The
// helpers work alike: they make a transparent canvas, collect shapes in a mask, and paint the mask
// with a colour or a gradient, so later paints lie over earlier ones and their order matters.
// Coordinates are pixels with y growing downwards. Shapes may run past the canvas on purpose,
// which hides their lower corners. The drawing function at the end holds the list of ids and picks
// helper, size and colours for each; several textures share their geometry, so a size changed in
// one helper can need the same change in another.
constexpr double Pi = 3.14159265358979323846;

using Shape = std::function<void(Mask&)>;

// The look of every framed part: the edge colour over the outer shape, the inside over the
// inner one.
void Edged(Canvas& c, YColor edge, const Shape& outer, const Canvas::Shader& inside, const Shape& inner)
{
    // The edge colour covers the whole outer shape, not just a border, so the inside has to be
    // painted second. For a translucent inside, as in "menuselector", the edge colour has been
    // painted underneath it too.
    Mask mask = c.NewMask();
    outer(mask);
    c.Paint(mask, edge);
    Mask face = c.NewMask();
    inner(face);
    c.Paint(face, inside);
}

// A rounded box: a one-pixel edge and a shaded inside.
Canvas Frame(int32_t w, int32_t h, double radius, const Canvas::Shader& inside, YColor edge, double inset = 0)
{
    // The inset moves both shapes in but leaves the radius alone. With 16 x 16, radius 3 and inset
    // 2, the edge shape spans 2 to 14 and the inside 3 to 13 with radius 2. The inner radius is
    // one less to keep the border even round the corners, and is held at 0 for square boxes.
    Canvas c(w, h);
    Edged(
        c, edge, [&](Mask& m) { m.RoundRect(inset, inset, w - inset, h - inset, radius); }, inside,
        [&](Mask& m) { m.RoundRect(inset + 1, inset + 1, w - inset - 1, h - inset - 1, std::max(0.0, radius - 1)); });
    return c;
}

Canvas::Shader Flat(YColor colour)
{
    // The position is ignored. The colour is captured by value, because the shader is used after
    // this function has returned.
    return [colour](double, double) { return colour; };
}

// Only an edge: the inside stays transparent, so the control's own face shows through.
Canvas Outline(int32_t w, int32_t h, double radius, YColor edge, double width)
{
    // The second rectangle is cut out of the first within one mask, so the middle is never
    // painted. For "focusring", 24 x 23 with width 1.5, the hole runs from 1.5 to 22.5 across and
    // 1.5 to 21.5 down, with radius 2.5.
    Canvas c(w, h);
    Mask ring = c.NewMask();
    ring.RoundRect(0, 0, w, h, radius)
        .Cut()
        .RoundRect(width, width, w - width, h - width, std::max(0.0, radius - width));
    c.Paint(ring, edge);
    return c;
}

// Fills the whole canvas to its square corners, unlike the framed parts, which leave their corners
// clear.
Canvas Solid(int32_t w, int32_t h, const Canvas::Shader& shader)
{
    Canvas c(w, h);
    Mask all = c.NewMask();
    all.Rect(0, 0, w, h);
    c.Paint(all, shader);
    return c;
}

// A caption band of the height: shaded, with a darker line under it.
Canvas Caption(int32_t h, YColor top, YColor bottom, YColor line)
{
    Canvas c = Solid(16, h, Canvas::Vertical(0, h, top, bottom));
    // The rule replaces the last row of the gradient, so the band keeps the height asked for
    // instead of growing by a pixel.
    Mask rule = c.NewMask();
    rule.Rect(0, h - 1, 16, h);
    c.Paint(rule, line);
    return c;
}

// A panel's caption band: a faint tint with rounded top corners and a rule under it, laid
// over the panel's own frame.
Canvas PanelCaption(const Scheme& s, int32_t h)
{
    Canvas c(16, h);
    Mask band = c.NewMask();
    // The bottom is put 4 pixels below the canvas so that only the top corners look round: at
    // height 16 the shape ends at 20 and its lower curves begin at 17. Starting at 1 and ending at
    // 15 leaves the panel's one-pixel edge uncovered.
    band.RoundRect(1, 1, 15, h + 4, 3);
    c.Paint(band, Faded(s.ink, 0.07));
    Mask rule = c.NewMask();
    rule.Rect(1, h - 1, 15, h);
    c.Paint(rule, Faded(s.edge, 0.8));
    return c;
}

Canvas Button(const Scheme& s, YColor top, YColor bottom, YColor edge)
{
    // Three layers from back to front. The shadow reaches row 24 while the body stops at 23, so
    // the shadow shows in the last row and round the lower corners. The face lies one pixel inside
    // the body, and its gradient runs over the same 1 to 22. The "focusring" outline has the
    // body's size and radius, 24 x 23 and 4, and must follow it.
    Canvas c(24, 24);
    Mask shadow = c.NewMask();
    shadow.RoundRect(0, 1, 24, 24, 4);
    c.Paint(shadow, Faded(s.shadow, 0.6));
    Mask body = c.NewMask();
    body.RoundRect(0, 0, 24, 23, 4);
    c.Paint(body, edge);
    Mask face = c.NewMask();
    face.RoundRect(1, 1, 23, 22, 3);
    c.Paint(face, Canvas::Vertical(1, 22, top, bottom));
    return c;
}

// The horizontal groove of a tracker, centred in a 16-pixel row.
Canvas Groove(YColor fill, YColor edge)
{
    Canvas c(16, 16);
    Edged(
        c, edge, [](Mask& m) { m.RoundRect(0, 5, 16, 11, 3); }, Flat(fill),
        [](Mask& m) { m.RoundRect(1, 6, 15, 10, 2); });
    return c;
}

// Layers the dial from back to front: optional ticks, shadow, rim, face and cap. The pointer is
// not drawn here but is a texture of its own.
Canvas Dial(const Scheme& s, int32_t size, bool ticks)
{
    Canvas c(size, size);
    const double r = size / 2.0;
    if (ticks) {
        Mask marks = c.NewMask();
        for (int i = 0; i <= 10; ++i) {
            // Spreads eleven ticks over 270 degrees, 27 apart, with the gap at the bottom. For i =
            // 0 the angle is -45 degrees, and the negated cosine and sine point to the lower left;
            // i = 5 gives 90 degrees, straight up; i = 10 gives 225 degrees, the lower right.
            const double a = 0.785398 + (2 * Pi - 2 * 0.785398) * i / 10 - Pi / 2;
            const double dx = -std::cos(a), dy = -std::sin(a);
            marks.Line(r + dx * (r - 0.8), r + dy * (r - 0.8), r + dx * (r - 3), r + dy * (r - 3), 1.1, false);
        }
        c.Paint(marks, s.textDim);
    }
    // At size 32 the ticks end at radius 13, so a body of 12 leaves a pixel between them. Without
    // ticks the body is 15, and its shadow, one pixel lower, ends exactly at the canvas edge: 17 +
    // 15 = 32.
    const double body = ticks ? r - 4 : r - 1;
    Mask shadow = c.NewMask();
    shadow.Disc(r, r + 1, body);
    c.Paint(shadow, s.shadow);
    Mask rim = c.NewMask();
    rim.Disc(r, r, body);
    c.Paint(rim, s.edge);
    Mask face = c.NewMask();
    face.Disc(r, r, body - 1);
    c.Paint(face, Canvas::Vertical(r - body, r + body, Mix(s.face, s.faceHover, 0.6), s.faceLow));
    Mask cap = c.NewMask();
    cap.Disc(r, r, body * 0.62);
    // The gradient is turned round, dark end first, so the cap looks hollowed against the face. It
    // spans the whole body, so the cap shows only its middle part.
    c.Paint(cap, Canvas::Vertical(r - body, r + body, s.faceLow, s.face));
    return c;
}

Canvas Dot(int32_t size, YColor colour)
{
    Canvas c(size, size);
    Mask dot = c.NewMask();
    // The radius stays 0.3 short of the half size, which keeps the round edge off the canvas
    // border: size 6 gives 2.7.
    dot.Disc(size / 2.0, size / 2.0, size / 2.0 - 0.3);
    c.Paint(dot, colour);
    return c;
}

// The box of a check box, or the circle of a radio button.
Canvas Toggle(const Scheme& s, YColor inside, YColor edge, bool round)
{
    Canvas c(16, 16);
    const auto shape = [round](double inset) {
        return [round, inset](Mask& m) {
            if (round)
                m.Disc(8, 8, 7 - inset);
            else
                m.RoundRect(1 + inset, 1 + inset, 15 - inset, 15 - inset, 3 - inset);
        };
    };
    // The box and the circle both span 1 to 15, and the inset of 1 leaves 2 to 14 for the inside,
    // which is also the gradient's range.
    Edged(c, edge, shape(0), Canvas::Vertical(2, 14, inside, Mix(inside, s.faceLow, 0.25)), shape(1));
    return c;
}

// Draws only the sign on a clear canvas of the same 16 x 16 as the toggles. Its coordinates are
// chosen to fall inside their 2 to 14 face, so both must change together.
Canvas Mark(const std::function<void(Mask&)>& shape, YColor colour)
{
    Canvas c(16, 16);
    Mask mask = c.NewMask();
    shape(mask);
    c.Paint(mask, colour);
    return c;
}

// A scroll bar trough of length 42 with an arrow area of 14 at each end; vertical when turned.
Canvas ScrollTrough(const Scheme& s, bool vertical)
{
    const int32_t w = vertical ? 14 : 42, h = vertical ? 42 : 14;
    Canvas c = Solid(w, h, Flat(Mix(s.field, s.panel, 0.5)));
    Mask arrows = c.NewMask();
    // The second arrow mirrors the first over the length of 42: tips at 4.5 and 37.5, bases at 9
    // and 33. Turning the bar swaps x and y.
    if (vertical)
        arrows.Polygon({{7, 4.5}, {10.5, 9}, {3.5, 9}}).Polygon({{7, 37.5}, {3.5, 33}, {10.5, 33}});
    else
        arrows.Polygon({{4.5, 7}, {9, 3.5}, {9, 10.5}}).Polygon({{37.5, 7}, {33, 10.5}, {33, 3.5}});
    c.Paint(arrows, s.textDim);
    return c;
}

// The bar is 8 pixels thick in the trough's 14, with 3 clear on either side. Radius 4 is half its
// thickness, so the ends are half circles.
Canvas Thumb(YColor colour, bool vertical)
{
    const int32_t w = vertical ? 14 : 16, h = vertical ? 16 : 14;
    Canvas c(w, h);
    Mask thumb = c.NewMask();
    thumb.RoundRect(vertical ? 3 : 0, vertical ? 0 : 3, vertical ? 11 : 16, vertical ? 16 : 11, 4);
    c.Paint(thumb, colour);
    return c;
}

Canvas Tab(const Scheme& s, YColor top, YColor bottom, bool selected)
{
    Canvas c(24, 24);
    Mask edge = c.NewMask();
    // The shape runs 4 pixels past the canvas, as much as its radius, so the bottom corners are
    // cut off and the sides meet the bottom straight.
    edge.RoundRect(0, 0, 24, 28, 4);
    c.Paint(edge, s.edge);
    Mask face = c.NewMask();
    // An unselected face stops at 23 and leaves the edge colour in the last row, in line with the
    // rule of "tabstrip". A selected one runs on past the canvas, so no line parts the tab from
    // what lies below it.
    face.RoundRect(1, 1, 23, selected ? 28 : 23, 3);
    c.Paint(face, Canvas::Vertical(1, 24, top, bottom));
    if (selected) {
        Mask line = c.NewMask();
        line.RoundRect(3, 1, 21, 3, 1);
        c.Paint(line, s.accent);
    }
    return c;
}

Canvas Grip(const Scheme& s, bool vertical)
{
    const int32_t w = vertical ? 6 : 16, h = vertical ? 16 : 6;
    Canvas c(w, h);
    Mask dots = c.NewMask();
    // Three dots centred on the long side, at 4.5, 8 and 11.5.
    for (int i = -1; i <= 1; ++i) {
        if (vertical)
            dots.Disc(3, 8 + 3.5 * i, 0.9);
        else
            dots.Disc(8 + 3.5 * i, 3, 0.9);
    }
    c.Paint(dots, s.textDim);
    return c;
}

} // namespace

// Returns the textures in the order they are added. Ids are not compared, so a repeated one would
// give two entries.
std::vector<Texture> DrawTextures(const Scheme& s)
{
    std::vector<Texture> t;
    auto add = [&t](const char* id, Canvas canvas) { t.push_back(Texture{id, std::move(canvas)}); };
    const YColor captionLine = Mix(s.edge, s.window, 0.3);

    add("window", Solid(16, 16, Canvas::Vertical(0, 16, s.window, s.window)));
    add("captionsmall", Caption(16, s.caption, s.captionLow, captionLine));
    add("captionnormal", Caption(20, s.caption, s.captionLow, captionLine));
    add("captionlarge", Caption(26, s.caption, s.captionLow, captionLine));
    add("panelcaptionsmall", PanelCaption(s, 16));
    add("panelcaptionnormal", PanelCaption(s, 20));
    add("panelcaptionlarge", PanelCaption(s, 26));
    add("panel", Frame(16, 16, 4, Flat(s.panel), Mix(s.edge, s.panel, 0.35)));
    add("control", Frame(16, 16, 3, Flat(s.field), s.edge));
    add("controldisabled", Frame(16, 16, 3, Flat(Mix(s.field, s.panel, 0.6)), Mix(s.edge, s.panel, 0.5)));
    add("edit", Frame(16, 16, 3, Flat(s.field), s.edge));
    add("editfocused", Frame(16, 16, 3, Flat(s.field), s.accent));
    add("menu", Frame(16, 16, 3, Flat(s.panel), s.edge));
    add("menuselector", Frame(16, 16, 3, Flat(Faded(s.accent, 0.55)), Faded(s.accent, 0.8)));
    add("menuselected", Frame(16, 16, 3, Flat(Faded(s.accent, 0.3)), Faded(s.accent, 0.3)));

    // The four button states differ only in colours; the same geometry keeps the button from
    // shifting when its state changes.
    add("button", Button(s, s.face, s.faceLow, s.edge));
    add("buttonhl", Button(s, s.faceHover, s.face, Mix(s.edge, s.accent, 0.35)));
    add("buttondown", Button(s, s.faceDown, Mix(s.faceDown, s.faceLow, 0.5), Mix(s.edge, s.accent, 0.5)));
    add("buttondisabled",
        Button(s, Mix(s.face, s.panel, 0.6), Mix(s.faceLow, s.panel, 0.6), Mix(s.edge, s.panel, 0.5)));
    add("focusring", Outline(24, 23, 4, s.accent, 1.5));
    add("captionbuttonhl", Frame(16, 16, 3, Flat(Faded(s.ink, 0.18)), Faded(s.ink, 0.25)));
    add("captionbuttondown", Frame(16, 16, 3, Flat(Faded(s.ink, 0.32)), Faded(s.ink, 0.4)));

    add("checkbox", Toggle(s, s.field, s.edge, false));
    add("checkboxhl", Toggle(s, s.field, s.accent, false));
    add("checkboxdown", Toggle(s, s.faceDown, s.accent, false));
    add("checkboxdisabled", Toggle(s, Mix(s.field, s.panel, 0.6), Mix(s.edge, s.panel, 0.5), false));
    add("checkmark", Mark([](Mask& m) { m.Line(4.2, 8.2, 6.9, 10.9, 2).Line(6.9, 10.9, 11.8, 5.2, 2); }, s.accent));
    add("checkdash", Mark([](Mask& m) { m.RoundRect(4.5, 7, 11.5, 9, 1); }, s.textDim));
    add("radio", Toggle(s, s.field, s.edge, true));
    add("radiohl", Toggle(s, s.field, s.accent, true));
    add("radiodown", Toggle(s, s.faceDown, s.accent, true));
    add("radiodisabled", Toggle(s, Mix(s.field, s.panel, 0.6), Mix(s.edge, s.panel, 0.5), true));
    add("radiodot", Mark([](Mask& m) { m.Disc(8, 8, 3.2); }, s.accent));
    add("radiodash", Mark([](Mask& m) { m.RoundRect(5, 7, 11, 9, 1); }, s.textDim));

    add("track", Groove(s.field, s.edge));
    add("trackfill", Groove(s.accent, s.accentLow));
    add("progress", Frame(16, 12, 3, Flat(s.field), s.edge));
    // The edge is faded to 0.0, which leaves the fill at 1 to 15 by 1 to 11, the same area as the
    // face of "progress".
    add("progressfill", Frame(16, 12, 3, Canvas::Vertical(1, 11, s.accent, s.accentLow), Faded(s.accentLow, 0.0), 0));
    add("rotator", Dial(s, 32, true));
    add("dialpointer", Dot(6, s.accent));
    add("valuebox", Frame(72, 14, 3, Flat(s.field), s.edge));
    add("knob", Dial(s, 32, false));
    add("knobpointer", Dot(5, s.accent));
    {
        // The knob's own field: a faint halo around where the knob sits, the rest clear.
        Canvas halo(32, 32);
        Mask ring = halo.NewMask();
        // The numbers follow the 32-pixel dial of "knob": the same centre, and 16 is one more than
        // its body's radius of 15.
        ring.Ring(16, 16, 16, 1);
        halo.Paint(ring, Faded(s.accent, 0.25));
        add("knobhalo", std::move(halo));
    }

    add("hscroll", ScrollTrough(s, false));
    add("vscroll", ScrollTrough(s, true));
    add("hthumb", Thumb(Mix(s.face, s.textDim, 0.35), false));
    add("hthumbhl", Thumb(Mix(s.face, s.textDim, 0.7), false));
    add("hthumbdown", Thumb(s.accent, false));
    add("vthumb", Thumb(Mix(s.face, s.textDim, 0.35), true));
    add("vthumbhl", Thumb(Mix(s.face, s.textDim, 0.7), true));
    add("vthumbdown", Thumb(s.accent, true));

    {
        Canvas strip(16, 24);
        Mask line = strip.NewMask();
        // Row 23 of 24 is also where an unselected tab shows its edge, so this height and the
        // tabs' height belong together.
        line.Rect(0, 23, 16, 24);
        strip.Paint(line, s.edge);
        add("tabstrip", std::move(strip));
    }
    add("tab", Tab(s, s.faceLow, Mix(s.faceLow, s.window, 0.5), false));
    add("tabhl", Tab(s, s.face, s.faceLow, false));
    add("tabselected", Tab(s, s.panel, s.panel, true));
    add("menubar", Caption(22, s.panel, Mix(s.panel, s.window, 0.5), s.edge));
    add("menubaritemhl", Frame(16, 16, 3, Flat(Faded(s.ink, 0.14)), Faded(s.ink, 0.14), 2));
    add("menubaritemselected", Frame(16, 16, 3, Flat(Faded(s.accent, 0.5)), Faded(s.accent, 0.6), 2));

    add("listselector", Outline(16, 16, 3, Faded(s.accent, 0.9), 1));
    add("listselected", Frame(16, 16, 3, Flat(Faded(s.accent, 0.42)), Faded(s.accent, 0.42)));
    add("vsplitter", Grip(s, true));
    add("hsplitter", Grip(s, false));
    return t;
}

} // namespace stylegen
