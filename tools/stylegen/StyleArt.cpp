#include "StyleArt.h"

#include "core/YObject.h"

#include <cmath>
#include <functional>
#include <map>

namespace stylegen {

Scheme DarkScheme()
{
    Scheme s;
    s.dark = true;
    s.window = Rgba(0x232529FF);
    s.panel = Rgba(0x2B2E33FF);
    s.field = Rgba(0x1A1C1FFF);
    s.edge = Rgba(0x44484FFF);
    s.face = Rgba(0x474C54FF);
    s.faceLow = Rgba(0x3A3E45FF);
    s.faceHover = Rgba(0x535962FF);
    s.faceDown = Rgba(0x2F3237FF);
    s.text = Rgba(0xE6E8EBFF);
    s.textDim = Rgba(0x8A9099FF);
    s.ink = Rgba(0xD3D7DDFF);
    s.accent = Rgba(0x3DA5F4FF);
    s.accentLow = Rgba(0x2379C2FF);
    s.good = Rgba(0x4CC26FFF);
    s.bad = Rgba(0xE5534BFF);
    s.warning = Rgba(0xE8A93AFF);
    s.info = Rgba(0x3DA5F4FF);
    s.folder = Rgba(0xD9A94BFF);
    s.caption = Rgba(0x34383EFF);
    s.captionLow = Rgba(0x2A2D32FF);
    s.shadow = Rgba(0x00000060);
    return s;
}

Scheme LightScheme()
{
    Scheme s;
    s.dark = false;
    s.window = Rgba(0xE9EBEEFF);
    s.panel = Rgba(0xF4F5F7FF);
    s.field = Rgba(0xFFFFFFFF);
    s.edge = Rgba(0xB4BAC2FF);
    s.face = Rgba(0xFCFCFDFF);
    s.faceLow = Rgba(0xE3E6EAFF);
    s.faceHover = Rgba(0xFFFFFFFF);
    s.faceDown = Rgba(0xD3D8DEFF);
    s.text = Rgba(0x1F2328FF);
    s.textDim = Rgba(0x7A818BFF);
    s.ink = Rgba(0x3B4149FF);
    s.accent = Rgba(0x1F7AD6FF);
    s.accentLow = Rgba(0x1661AEFF);
    s.good = Rgba(0x2E9E52FF);
    s.bad = Rgba(0xD13B34FF);
    s.warning = Rgba(0xD9901AFF);
    s.info = Rgba(0x1F7AD6FF);
    s.folder = Rgba(0xD59E35FF);
    s.caption = Rgba(0xDDE1E6FF);
    s.captionLow = Rgba(0xCFD4DBFF);
    s.shadow = Rgba(0x00000030);
    return s;
}

namespace {

constexpr double Pi = 3.14159265358979323846;
const YColor White = Rgba(0xFFFFFFFF);
const YColor Black = Rgba(0x000000FF);

// One shape in one colour.
void Fill(Canvas& canvas, YColor colour, const std::function<void(Mask&)>& shape)
{
    Mask mask = canvas.NewMask();
    shape(mask);
    canvas.Paint(mask, colour);
}

// A sheet of paper with a folded corner.
void Page(Canvas& c, const Scheme& s, double left, double top, double right, double bottom)
{
    Fill(c, s.ink, [&](Mask& m) {
        m.Polygon({{left, top}, {right - 3, top}, {right, top + 3}, {right, bottom}, {left, bottom}});
        m.Cut().Polygon({{left + 1, top + 1},
                         {right - 3.5, top + 1},
                         {right - 1, top + 3.5},
                         {right - 1, bottom - 1},
                         {left + 1, bottom - 1}});
    });
    Fill(c, Faded(s.ink, 0.25), [&](Mask& m) {
        m.Polygon({{left + 1, top + 1},
                   {right - 3.5, top + 1},
                   {right - 1, top + 3.5},
                   {right - 1, bottom - 1},
                   {left + 1, bottom - 1}});
    });
}

void Folder(Canvas& c, const Scheme& s)
{
    Fill(c, Mix(s.folder, Black, 0.2), [](Mask& m) { m.RoundRect(1, 3, 7, 7, 1).RoundRect(1, 4, 15, 14, 1); });
    Fill(c, s.folder, [](Mask& m) { m.RoundRect(1, 6, 15, 14, 1); });
}

void Magnifier(Canvas& c, const Scheme& s)
{
    Fill(c, s.ink, [](Mask& m) { m.Ring(6.5, 6.5, 5, 1.5).Line(10, 10, 14, 14, 2.4); });
}

void Cross(Mask& m, double cx, double cy, double half, double width)
{
    m.Line(cx - half, cy - half, cx + half, cy + half, width).Line(cx + half, cy - half, cx - half, cy + half, width);
}

void Check(Mask& m, double scale, double ox, double oy, double width)
{
    m.Line(ox + 3 * scale, oy + 8.5 * scale, ox + 6.5 * scale, oy + 12 * scale, width)
        .Line(ox + 6.5 * scale, oy + 12 * scale, ox + 13 * scale, oy + 4.5 * scale, width);
}

void Box(Canvas& c, const Scheme& s, YColor inside)
{
    Fill(c, s.ink, [](Mask& m) { m.RoundRect(2, 2, 14, 14, 2).Cut().RoundRect(3.2, 3.2, 12.8, 12.8, 1); });
    Fill(c, inside, [](Mask& m) { m.RoundRect(3.2, 3.2, 12.8, 12.8, 1); });
}

void Gear(Mask& m, double cx, double cy, double outer, double inner, double hole)
{
    m.Disc(cx, cy, inner);
    for (int i = 0; i < 8; ++i) {
        const double a = i * Pi / 4;
        const double w = 0.32;
        m.Polygon({{cx + inner * 0.8 * std::cos(a - w), cy + inner * 0.8 * std::sin(a - w)},
                   {cx + outer * std::cos(a - w * 0.6), cy + outer * std::sin(a - w * 0.6)},
                   {cx + outer * std::cos(a + w * 0.6), cy + outer * std::sin(a + w * 0.6)},
                   {cx + inner * 0.8 * std::cos(a + w), cy + inner * 0.8 * std::sin(a + w)}});
    }
    m.Cut().Disc(cx, cy, hole).Add();
}

// A question mark in a box of 16 x 16 units at the offset and scale.
void QuestionMark(Mask& m, double ox, double oy, double k, double width)
{
    m.Ring(ox + 8 * k, oy + 6 * k, 3.2 * k + width / 2, width);
    m.Cut().Rect(ox + 3 * k, oy + 6 * k, ox + 8 * k, oy + 11 * k).Add();
    m.Line(ox + 8 * k, oy + 9.2 * k, ox + 8 * k, oy + 10.4 * k, width);
    m.Disc(ox + 8 * k, oy + 13 * k, width * 0.62);
}

using IconPainter = std::function<void(Canvas&, const Scheme&)>;

// An icon of one shape in one colour of the scheme.
IconPainter Solid(YColor Scheme::*colour, std::function<void(Mask&)> shape)
{
    return [colour, shape](Canvas& c, const Scheme& s) { Fill(c, s.*colour, shape); };
}

const std::map<std::string, IconPainter>& IconPainters()
{
    static const std::map<std::string, IconPainter> painters = {
        {"left",
         Solid(&Scheme::ink, [](Mask& m) { m.Polygon({{4, 8}, {11, 2.5}, {11, 13.5}}); })},
        {"right",
         Solid(&Scheme::ink, [](Mask& m) { m.Polygon({{12, 8}, {5, 2.5}, {5, 13.5}}); })},
        {"up",
         Solid(&Scheme::ink, [](Mask& m) { m.Polygon({{8, 4}, {13.5, 11}, {2.5, 11}}); })},
        {"down",
         Solid(&Scheme::ink, [](Mask& m) { m.Polygon({{8, 12}, {2.5, 5}, {13.5, 5}}); })},
        {"add",
         Solid(&Scheme::good, [](Mask& m) { m.Rect(6.75, 2, 9.25, 14).Rect(2, 6.75, 14, 9.25); })},
        {"delete", Solid(&Scheme::bad, [](Mask& m) { Cross(m, 8, 8, 4.5, 2.4); })},
        {"moveup",
         Solid(&Scheme::ink, [](Mask& m) { m.Polygon({{8, 1.5}, {14, 8}, {2, 8}}).Rect(6.5, 7.5, 9.5, 14.5); })},
        {"movedown",
         Solid(&Scheme::ink, [](Mask& m) { m.Polygon({{8, 14.5}, {2, 8}, {14, 8}}).Rect(6.5, 1.5, 9.5, 8.5); })},
        {"duplicate",
         [](Canvas& c, const Scheme& s) {
             Fill(c, s.ink,
                  [](Mask& m) { m.RoundRect(1.5, 1.5, 10.5, 10.5, 1.5).Cut().RoundRect(2.7, 2.7, 9.3, 9.3, 0.5); });
             Fill(c, s.ink, [](Mask& m) { m.RoundRect(5.5, 5.5, 14.5, 14.5, 1.5); });
             Fill(c, Faded(s.ink, 0.3), [](Mask& m) { m.RoundRect(6.7, 6.7, 13.3, 13.3, 0.5); });
         }},
        {"report",
         [](Canvas& c, const Scheme& s) {
             Page(c, s, 3, 1, 13, 15);
             Fill(c, s.ink, [](Mask& m) { m.Rect(5, 6, 11, 7).Rect(5, 8.5, 11, 9.5).Rect(5, 11, 9, 12); });
         }},
        {"list",
         Solid(&Scheme::ink, [](Mask& m) {
                 for (double y : {3.5, 8.0, 12.5})
                     m.Disc(3, y, 1.3).Rect(6, y - 0.9, 14, y + 0.9);
             })},
        {"eye",
         Solid(&Scheme::ink, [](Mask& m) { m.Ellipse(8, 8, 7, 4.5).Cut().Ellipse(8, 8, 5.6, 3.2).Add().Disc(8, 8, 2.4); })},
        {"plus",
         Solid(&Scheme::ink, [](Mask& m) { m.Rect(7, 3, 9, 13).Rect(3, 7, 13, 9); })},
        {"minus", Solid(&Scheme::ink, [](Mask& m) { m.Rect(3, 7, 13, 9); })},
        {"mul", Solid(&Scheme::ink, [](Mask& m) { Cross(m, 8, 8, 3.8, 1.8); })},
        {"div",
         Solid(&Scheme::ink, [](Mask& m) { m.Rect(3, 7, 13, 9).Disc(8, 4, 1.4).Disc(8, 12, 1.4); })},
        {"close", Solid(&Scheme::ink, [](Mask& m) { Cross(m, 8, 8, 3.6, 1.7); })},
        {"maximize",
         Solid(&Scheme::ink, [](Mask& m) { m.Rect(3, 3, 13, 13).Cut().Rect(4.2, 5.4, 11.8, 11.8); })},
        {"unmaximize",
         Solid(&Scheme::ink, [](Mask& m) {
                 m.Rect(5.5, 2.5, 13.5, 10.5).Cut().Rect(6.5, 4.5, 12.5, 9.5).Add();
                 m.Cut().Rect(2, 5, 11, 14).Add().Rect(2.5, 5.5, 10.5, 13.5).Cut().Rect(3.5, 7.5, 9.5, 12.5);
             })},
        {"minimize", Solid(&Scheme::ink, [](Mask& m) { m.Rect(4, 10.5, 12, 12.3); })},
        {"help",
         [](Canvas& c, const Scheme& s) {
             Fill(c, s.info, [](Mask& m) { m.Disc(8, 8, 7); });
             Fill(c, White, [](Mask& m) { QuestionMark(m, 2.4, 2.2, 0.7, 1.6); });
         }},
        {"collapse",
         Solid(&Scheme::ink, [](Mask& m) { m.Line(4, 10, 8, 6, 2).Line(8, 6, 12, 10, 2); })},
        {"load",
         [](Canvas& c, const Scheme& s) {
             Folder(c, s);
             Fill(c, White, [](Mask& m) { m.Polygon({{8, 6.5}, {11.5, 10}, {4.5, 10}}).Rect(7, 9.5, 9, 12.5); });
         }},
        {"save",
         [](Canvas& c, const Scheme& s) {
             Fill(c, s.info, [](Mask& m) { m.Polygon({{2, 2}, {12, 2}, {14, 4}, {14, 14}, {2, 14}}); });
             Fill(c, White, [](Mask& m) { m.Rect(4.5, 2, 10.5, 6).Rect(4, 9, 12, 14); });
             Fill(c, s.info, [](Mask& m) { m.Rect(8.5, 2.8, 9.8, 5.2); });
         }},
        {"saveas",
         [](Canvas& c, const Scheme& s) {
             Fill(c, s.info, [](Mask& m) { m.Polygon({{1, 2}, {10, 2}, {12, 4}, {12, 13}, {1, 13}}); });
             Fill(c, White, [](Mask& m) { m.Rect(3.2, 2, 8.4, 5.5).Rect(3, 8.5, 10, 13); });
             Fill(c, s.ink, [](Mask& m) { m.Line(9, 14.5, 14.5, 9, 2.2); });
             Fill(c, s.warning, [](Mask& m) { m.Line(10.2, 13.3, 13.9, 9.6, 1.1); });
         }},
        {"deletefile",
         [](Canvas& c, const Scheme& s) {
             Page(c, s, 2, 1, 12, 15);
             Fill(c, s.bad, [](Mask& m) { Cross(m, 11.5, 11.5, 2.8, 2); });
         }},
        {"directory", [](Canvas& c, const Scheme& s) { Folder(c, s); }},
        {"directoryup",
         [](Canvas& c, const Scheme& s) {
             Folder(c, s);
             Fill(c, White,
                  [](Mask& m) { m.Line(8, 7.5, 8, 12, 1.6).Line(8, 7.5, 5.5, 10, 1.6).Line(8, 7.5, 10.5, 10, 1.6); });
         }},
        {"cancel", Solid(&Scheme::bad, [](Mask& m) { Cross(m, 8, 8, 4.3, 2.6); })},
        {"ok", Solid(&Scheme::good, [](Mask& m) { Check(m, 1, 0, 0, 2.6); })},
        {"default",
         Solid(&Scheme::ink, [](Mask& m) {
                 m.Ring(8, 8.5, 5.5, 1.8).Cut().Polygon({{8, 8.5}, {1, 1}, {8, 1}}).Add();
                 m.Polygon({{8.5, 0.6}, {8.5, 6.4}, {4.6, 3.5}});
             })},
        {"enable",
         Solid(&Scheme::good, [](Mask& m) {
                 m.Ring(8, 8.5, 5.8, 1.9).Cut().Polygon({{8, 8.5}, {4.5, 1}, {11.5, 1}}).Add();
                 m.Line(8, 2, 8, 8, 1.9);
             })},
        {"pencil",
         [](Canvas& c, const Scheme& s) {
             Fill(c, s.warning, [](Mask& m) { m.Polygon({{3.2, 11}, {11, 3.2}, {12.8, 5}, {5, 12.8}}); });
             Fill(c, s.ink, [](Mask& m) {
                 m.Polygon({{3.2, 11}, {5, 12.8}, {1.8, 14.2}})
                     .Polygon({{11, 3.2}, {12.3, 1.9}, {14.1, 3.7}, {12.8, 5}});
             });
         }},
        {"selector",
         Solid(&Scheme::ink, [](Mask& m) {
                 m.Polygon({{4, 2}, {12.5, 10}, {8.6, 10.2}, {10.8, 14.2}, {9.2, 15}, {7, 11}, {4, 13.6}});
             })},
        {"eraser",
         [](Canvas& c, const Scheme& s) {
             Fill(c, s.bad, [](Mask& m) { m.Polygon({{6.5, 13}, {2.5, 9}, {9, 2.5}, {13, 6.5}}); });
             Fill(c, s.ink, [](Mask& m) {
                 m.Polygon({{6.5, 13}, {2.5, 9}, {5.2, 6.3}, {9.2, 10.3}}).Rect(6.5, 13, 14, 14.2);
             });
         }},
        {"arrow",
         Solid(&Scheme::ink, [](Mask& m) { m.Line(3, 13, 12, 4, 2).Polygon({{13.5, 2.5}, {13.5, 9}, {7, 2.5}}); })},
        {"clipboardcopy",
         [](Canvas& c, const Scheme& s) {
             Page(c, s, 1, 1, 10, 12);
             Page(c, s, 6, 4, 15, 15);
         }},
        {"clipboardpaste",
         [](Canvas& c, const Scheme& s) {
             Fill(c, s.folder, [](Mask& m) { m.RoundRect(2, 2.5, 14, 15, 1.5); });
             Fill(c, s.field, [](Mask& m) { m.Rect(4, 5, 12, 13.5); });
             Fill(c, s.ink,
                  [](Mask& m) { m.RoundRect(5, 1, 11, 4.5, 1).Rect(5.5, 7, 10.5, 8).Rect(5.5, 9.5, 10.5, 10.5); });
         }},
        {"process", Solid(&Scheme::ink, [](Mask& m) { Gear(m, 8, 8, 7.4, 5, 2.2); })},
        {"play",
         Solid(&Scheme::good, [](Mask& m) { m.Polygon({{4, 2.5}, {13.5, 8}, {4, 13.5}}); })},
        {"pause",
         Solid(&Scheme::ink, [](Mask& m) { m.Rect(4, 3, 7, 13).Rect(9, 3, 12, 13); })},
        {"zoomin",
         [](Canvas& c, const Scheme& s) {
             Magnifier(c, s);
             Fill(c, s.ink, [](Mask& m) { m.Rect(4, 6, 9, 7).Rect(6, 4, 7, 9); });
         }},
        {"zoomout",
         [](Canvas& c, const Scheme& s) {
             Magnifier(c, s);
             Fill(c, s.ink, [](Mask& m) { m.Rect(4, 6, 9, 7); });
         }},
        {"zoomdefault",
         [](Canvas& c, const Scheme& s) {
             Magnifier(c, s);
             Fill(c, s.ink, [](Mask& m) { m.Disc(6.5, 6.5, 1.6); });
         }},
        {"bullet1", Solid(&Scheme::ink, [](Mask& m) { m.Disc(8, 8, 2.6); })},
        {"bullet2", Solid(&Scheme::ink, [](Mask& m) { m.Ring(8, 8, 2.8, 1.1); })},
        {"bullet3", Solid(&Scheme::ink, [](Mask& m) { m.Rect(6, 6, 10, 10); })},
        {"checkboxoff", [](Canvas& c, const Scheme& s) { Box(c, s, s.field); }},
        {"checkboxon",
         [](Canvas& c, const Scheme& s) {
             Box(c, s, s.accent);
             Fill(c, White, [](Mask& m) { Check(m, 0.64, 2.9, 2.9, 1.7); });
         }},
        {"checkboxgrayed",
         [](Canvas& c, const Scheme& s) {
             Box(c, s, s.field);
             Fill(c, s.textDim, [](Mask& m) { m.RoundRect(5, 7, 11, 9, 1); });
         }},
        {"www",
         Solid(&Scheme::info, [](Mask& m) {
                 m.Ring(8, 8, 6.8, 1.3).Ellipse(8, 8, 3.2, 6.6).Cut().Ellipse(8, 8, 2, 5.4).Add();
                 m.Rect(1.5, 7.4, 14.5, 8.6).Rect(2.8, 4.2, 13.2, 5.2).Rect(2.8, 10.8, 13.2, 11.8);
             })},
        {"mail",
         [](Canvas& c, const Scheme& s) {
             Fill(c, s.ink, [](Mask& m) { m.RoundRect(1.5, 3.5, 14.5, 12.5, 1).Cut().Rect(2.7, 4.7, 13.3, 11.3); });
             Fill(c, s.ink, [](Mask& m) { m.Line(2.5, 4.5, 8, 9, 1.2).Line(8, 9, 13.5, 4.5, 1.2); });
         }},
        {"phone",
         Solid(&Scheme::ink, [](Mask& m) {
                 m.Ring(11.5, 4.5, 9, 2.8).Cut().Rect(11.5, -5, 21, 16).Rect(0, -5, 21, 4.5).Add();
                 m.RoundRect(1, 2, 6.2, 6.5, 1.5).RoundRect(9.5, 10, 14, 15, 1.5);
             })},
    };
    return painters;
}

// A round badge of the colour with a white symbol on it (message box bitmaps).
Canvas Badge(YColor colour, const std::function<void(Mask&)>& symbol)
{
    Canvas c(32, 32);
    Fill(c, Rgba(0x00000040), [](Mask& m) { m.Disc(16, 17, 14.5); });
    Mask disc = c.NewMask();
    disc.Disc(16, 16, 14);
    c.Paint(disc, Canvas::Vertical(2, 30, Mix(colour, White, 0.25), Mix(colour, Black, 0.15)));
    Fill(c, White, symbol);
    return c;
}

// Cursors: a black shape with a white rim, so that it shows on any background.
Canvas RimmedCursor(const std::function<void(Mask&)>& shape)
{
    Canvas c(32, 32);
    Mask mask = c.NewMask();
    shape(mask);
    c.Paint(mask.Grown(1.25), White);
    c.Paint(mask, Black);
    return c;
}

void Arrow(Mask& m, double x, double y, double k)
{
    m.Polygon({{x, y},
               {x + 11.5 * k, y + 11.5 * k},
               {x + 6.8 * k, y + 12 * k},
               {x + 9.6 * k, y + 17.6 * k},
               {x + 7.2 * k, y + 18.8 * k},
               {x + 4.4 * k, y + 13.1 * k},
               {x, y + 16.5 * k}});
}

// A two-headed arrow through the centre along the angle.
void DoubleArrow(Mask& m, double cx, double cy, double angle, double half)
{
    const double dx = std::cos(angle), dy = std::sin(angle);
    const double nx = -dy, ny = dx;
    m.Line(cx - dx * (half - 3), cy - dy * (half - 3), cx + dx * (half - 3), cy + dy * (half - 3), 1.6, false);
    for (double sign : {1.0, -1.0}) {
        const double tx = cx + sign * dx * half, ty = cy + sign * dy * half;
        const double bx = tx - sign * dx * 4.5, by = ty - sign * dy * 4.5;
        m.Polygon({{tx, ty}, {bx + nx * 3.8, by + ny * 3.8}, {bx - nx * 3.8, by - ny * 3.8}});
    }
}

} // namespace

Canvas DrawIcon(const Scheme& scheme, const std::string& name)
{
    const auto& painters = IconPainters();
    const auto it = painters.find(name);
    if (it == painters.end())
        throw YException(YString(), YString::CopyFromAnsi(("No artwork for the icon " + name + ".").c_str()), 0);
    Canvas canvas(16, 16);
    it->second(canvas, scheme);
    return canvas;
}

Canvas DrawBitmap(const Scheme& scheme, const std::string& name)
{
    if (name == "yes")
        return Badge(scheme.good, [](Mask& m) { Check(m, 1.45, 4.4, 4.6, 3.4); });
    if (name == "no")
        return Badge(scheme.bad, [](Mask& m) { Cross(m, 16, 16, 6.5, 3.4); });
    if (name == "notice")
        return Badge(scheme.info, [](Mask& m) { m.Disc(16, 9.5, 2.2).RoundRect(14, 13.5, 18, 25, 1.5); });
    if (name == "question")
        return Badge(scheme.info, [](Mask& m) { QuestionMark(m, 4.4, 3.6, 1.45, 3.2); });
    if (name == "exclamation") {
        Canvas c(32, 32);
        Fill(c, Rgba(0x00000040), [](Mask& m) { m.Polygon({{16, 3}, {31, 30}, {1, 30}}); });
        Mask triangle = c.NewMask();
        triangle.Polygon({{16, 1.5}, {30.5, 28.5}, {1.5, 28.5}});
        c.Paint(triangle, Canvas::Vertical(2, 28, Mix(scheme.warning, White, 0.2), scheme.warning));
        Fill(c, Rgba(0x2A2113FF), [](Mask& m) { m.RoundRect(14.3, 10, 17.7, 21, 1.5).Disc(16, 24.5, 1.9); });
        return c;
    }
    throw YException(YString(), YString::CopyFromAnsi(("No artwork for the bitmap " + name + ".").c_str()), 0);
}

CursorArt DrawCursor(const std::string& name)
{
    if (name == "arrow")
        return {RimmedCursor([](Mask& m) { Arrow(m, 2, 2, 1); }), 2, 2};
    if (name == "wait") {
        Canvas c(32, 32);
        Mask ring = c.NewMask();
        ring.Ring(16, 16, 9, 3.6);
        c.Paint(ring.Grown(1.25), White);
        c.Paint(ring, Rgba(0x30343AFF));
        Mask arc = c.NewMask();
        arc.Ring(16, 16, 9, 3.6).Cut().Polygon({{16, 16}, {16, 0}, {32, 0}, {32, 32}, {0, 32}, {0, 16}});
        c.Paint(arc, Rgba(0x3DA5F4FF));
        return {std::move(c), 16, 16};
    }
    if (name == "cross")
        return {RimmedCursor([](Mask& m) { m.Rect(15, 4, 17, 28).Rect(4, 15, 28, 17); }), 16, 16};
    if (name == "ibeam")
        return {RimmedCursor([](Mask& m) { m.Rect(15.2, 6, 16.8, 26).Rect(12, 5, 20, 6.6).Rect(12, 25.4, 20, 27); }),
                16, 16};
    if (name == "link")
        return {RimmedCursor([](Mask& m) {
                    m.RoundRect(9, 2, 13, 16, 2); // pointing finger
                    m.RoundRect(13, 9, 17, 17, 2).RoundRect(17, 10, 21, 18, 2).RoundRect(21, 11.5, 25, 19, 2);
                    m.RoundRect(9, 14, 25, 26, 4.5); // palm
                    m.Line(9, 16, 5, 12.5, 3.4);     // thumb
                }),
                11, 2};
    if (name == "no")
        return {RimmedCursor([](Mask& m) {
                    m.Ring(16, 16, 10, 3);
                    m.Line(9, 9, 23, 23, 3, false);
                }),
                16, 16};
    if (name == "pen")
        return {RimmedCursor([](Mask& m) {
                    m.Polygon({{2, 30}, {4, 23}, {23, 4}, {28, 9}, {9, 28}});
                    m.Cut().Polygon({{5.2, 24.2}, {24.2, 5.2}, {26, 7}, {7, 26}}).Add();
                }),
                2, 30};
    if (name == "eraser")
        return {RimmedCursor([](Mask& m) {
                    m.Polygon({{10, 28}, {3, 21}, {18, 6}, {25, 13}});
                    m.Cut().Polygon({{10, 25.6}, {5.4, 21}, {11, 15.4}, {15.6, 20}}).Add();
                }),
                4, 22};
    if (name == "selection")
        return {RimmedCursor([](Mask& m) {
                    Arrow(m, 2, 2, 0.85);
                    for (double x = 14; x < 29; x += 4)
                        m.Rect(x, 18, x + 2, 19.5).Rect(x, 28, x + 2, 29.5);
                    for (double y = 18; y < 29; y += 4)
                        m.Rect(14, y, 15.5, y + 2).Rect(28, y, 29.5, y + 2);
                }),
                2, 2};
    if (name == "move")
        return {RimmedCursor([](Mask& m) {
                    DoubleArrow(m, 16, 16, 0, 12);
                    DoubleArrow(m, 16, 16, Pi / 2, 12);
                }),
                16, 16};
    if (name == "size")
        return {RimmedCursor([](Mask& m) { DoubleArrow(m, 16, 16, Pi / 4, 11); }), 16, 16};
    if (name == "arrowud")
        return {RimmedCursor([](Mask& m) { DoubleArrow(m, 16, 16, Pi / 2, 12); }), 16, 16};
    if (name == "arrowlr")
        return {RimmedCursor([](Mask& m) { DoubleArrow(m, 16, 16, 0, 12); }), 16, 16};
    if (name == "hollow") {
        Canvas c(32, 32);
        Mask shape = c.NewMask();
        Arrow(shape, 2, 2, 1);
        Mask outline = shape.Grown(1.0);
        outline.Subtract(shape);
        Mask rim = shape.Grown(2.2);
        rim.Subtract(shape.Grown(1.0));
        c.Paint(rim, White);
        c.Paint(outline, Black);
        return {std::move(c), 2, 2};
    }
    throw YException(YString(), YString::CopyFromAnsi(("No artwork for the cursor " + name + ".").c_str()), 0);
}

} // namespace stylegen
