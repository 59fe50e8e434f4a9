/*
 * Builds a style's definition as an XML tree and packs the images it refers to into an archive.
 * WriteDefinition first fills the tree with attributes, metrics, sizes, fonts, colours and
 * textured elements, then draws the artwork and hands it to an ImageSink, which stores either the
 * real picture or a tiny placeholder. The two halves meet only through names: an image id written
 * into the tree has to be the id under which the archive entry is added. Several names come from
 * the toolkit's keyword tables, so those tables decide which cursors, icons and bitmaps are
 * packed.
 */
#include "StyleDefinition.h"

#include "core/YObject.h"
#include "gui/core/control/YStdTypes.h"

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <tuple>
#include <vector>

namespace stylegen {

namespace {

// The face name given to every font of the definition. It is independent of the font file packed
// under the font id.
const char* const FontFamily = "DejaVu Sans";

// Images larger than this go in zlib-compressed; the small ones stay plain, so both ways of
// reading an entry are used by every load.
constexpr size_t CompressAbove = 2048;

YString Text(const std::string& text)
{
    return YString::CopyFromAnsi(text.c_str());
}

std::string Hex(YColor colour)
{
    return colour.ToHexString().ToStdString();
}

// A light handle on an XML item that it does not own; copies refer to the same item, so passing
// one by value still edits the same tree. Add returns the new child, while Set returns the element
// itself for chaining. After root.Add(...).Set(...) that reference points to a temporary, so keep
// the result as an Element and not as a reference.
class Element
{
public:
    explicit Element(YXmlItem* item) : item_(item) {}

    Element Add(const std::string& name) { return Element(item_->AddSubItem(Text(name))); }
    Element& Set(const std::string& name, const std::string& value)
    {
        item_->SetAttribute(Text(name), Text(value));
        return *this;
    }
    Element& Set(const std::string& name, int32_t value)
    {
        item_->SetAttribute(Text(name), value);
        return *this;
    }
    Element& Set(const std::string& name, YColor colour) { return Set(name, Hex(colour)); }

private:
    YXmlItem* item_;
};

// One state of an image set: its layers by resource id, or a plain size without layers.
struct State
{
    // Names and layer ids are borrowed pointers. Ids put together at run time must live in strings
    // that outlast the ImageSet call.
    const char* name;
    // Written as image children in this order. When empty, the width and height below are written
    // instead.
    std::vector<const char*> layers;
    int32_t width = 0;
    int32_t height = 0;
};

// Written as hcorner and vcorner; a zero leaves its attribute out.
struct Corners
{
    int32_t h = 0;
    int32_t v = 0;
};

// The attributes an image set passes down to all its states and layers.
struct SetOptions
{
    Corners corners;
    // Horizontal, then vertical. If either is non-zero, both are written.
    int32_t border[2] = {0, 0};
    // Weight of the recolouring toward main colour 0 (the accent the user may change).
    int32_t accent = 0;
    // Negative leaves the attribute out, because 0 is a value that can be written.
    int32_t disabledAlpha = -1;
};

// Adds a child with the given name to the parent, puts the shared attributes on it and adds one
// child per state. Options left at their defaults write nothing, so a set without options carries
// only its states. The returned element can take further attributes, as Caption does.
Element ImageSet(Element parent, const std::string& name, const std::vector<State>& states,
                 const SetOptions& options = {})
{
    Element set = parent.Add(name);
    if (options.corners.h != 0)
        set.Set("hcorner", options.corners.h);
    if (options.corners.v != 0)
        set.Set("vcorner", options.corners.v);
    if (options.accent != 0)
        set.Set("changecolortomain0", options.accent);
    if (options.border[0] != 0 || options.border[1] != 0)
        set.Set("borderx", options.border[0]).Set("bordery", options.border[1]);
    for (const State& state : states) {
        Element s = set.Add(state.name);
        // A state without layers has no texture to take a size from, so it states one: {"normal",
        // {}, 16, 16} writes width 16 and height 16 and no image.
        if (state.layers.empty())
            s.Set("width", state.width).Set("height", state.height);
        for (const char* layer : state.layers)
            s.Add("image").Set("id", layer);
    }
    if (options.disabledAlpha >= 0)
        set.Set("Disabledalpha", options.disabledAlpha);
    return set;
}

// The seven states of a push button from its four faces and the focus ring.
const std::vector<State>& ButtonStates()
{
    static const std::vector<State> states = {
        {"normal", {"button"}},
        {"focused", {"button", "focusring"}},
        {"hl", {"buttonhl"}},
        {"focusedhl", {"buttonhl", "focusring"}},
        {"clicked", {"buttondown"}},
        {"clickedhl", {"buttondown", "focusring"}},
        {"disabled", {"buttondisabled"}},
    };
    return states;
}

// Writes one caption set with a single state. The window flag switches the layout: a window's
// caption has no fixed corners, centres its text and sets backgroundundercaption, while the
// caption of other frames keeps corners of 4 and wider side borders. The same height goes into
// captionheight and captionimageheight, so both change together.
void Caption(Element framed, const char* name, const char* texture, int32_t height, const char* font, bool window,
             const Scheme& s)
{
    Element caption = ImageSet(framed, name, {{"normal", {texture}}}, {.corners = {window ? 0 : 4, 0}});
    caption.Set("captiontextcolor", s.text)
        .Set("captiontextop", "Alphablend")
        .Set("captionfont", font)
        .Set("captionheight", height)
        .Set("topborder", 0)
        .Set("captionimageheight", height)
        .Set("contenttopborder", window ? 0 : 2)
        .Set("contentbottomborder", 0)
        .Set("contentleftborder", window ? 4 : 6)
        .Set("contentrightborder", window ? 4 : 6)
        .Set("captiontextoffset", 0)
        .Set("backgroundundercaption", window ? 1 : 0)
        .Set("centertext", window ? 1 : 0);
}

// Adds an element with its frame image and its three captions. The element is returned so that a
// caller can add more sets to it, as the menu does.
Element Framed(Element root, const char* name, const std::vector<State>& states, const SetOptions& options, bool window,
               const Scheme& s)
{
    Element framed = root.Add(name);
    ImageSet(framed, "image", states, options);
    const char* prefix = window ? "caption" : "panelcaption";
    // Windows use captionsmall, captionnormal and captionlarge, other frames panelcaptionsmall and
    // so on. These have to match the ids of the drawn textures. The strings are locals because
    // Caption takes plain pointers to them.
    const std::string small = std::string(prefix) + "small", normal = std::string(prefix) + "normal",
                      large = std::string(prefix) + "large";
    Caption(framed, "smallcaption", small.c_str(), 16, "small", window, s);
    Caption(framed, "normalcaption", normal.c_str(), 20, "bold", window, s);
    Caption(framed, "largecaption", large.c_str(), 26, "large1", window, s);
    return framed;
}

// The general x and y come first, then a pair for each type: {"button", 80, 24} becomes buttonx 80
// and buttony 24.
void Sizes(Element root, const char* name, int32_t x, int32_t y,
           std::initializer_list<std::tuple<const char*, int32_t, int32_t>> types)
{
    Element sizes = root.Add(name);
    sizes.Set("x", x).Set("y", y);
    for (const auto& [type, w, h] : types)
        sizes.Set(std::string(type) + "x", w).Set(std::string(type) + "y", h);
}

// Writes all the fonts with the same id, the one WriteDefinition uses for the packed font file, so
// the two must stay equal. Captions pick their font by the names listed here ("small", "bold",
// "large1"); renaming one means changing Framed as well.
void Fonts(Element root, const std::string& id)
{
    struct FontSpec
    {
        const char* name;
        int32_t height;
        bool bold;
        bool italic;
    };
    const FontSpec specs[] = {{"normal", 12, false, false}, {"bold", 12, true, false},    {"italic", 12, false, true},
                              {"small", 10, false, false},  {"large1", 14, false, false}, {"large2", 16, true, false},
                              {"large3", 20, false, false}, {"large4", 28, false, false}};
    Element fonts = root.Add("fonts");
    for (const FontSpec& spec : specs) {
        Element font = fonts.Add(spec.name);
        font.Set("height", spec.height).Set("width", 0).Set("spacebetweenchars", 0);
        font.Set("id", id);
        font.Set("bold", spec.bold ? 1 : 0).Set("italic", spec.italic ? 1 : 0);
        font.Add("face").Set("name", FontFamily).Set("bold", spec.bold ? 1 : 0).Set("italic", spec.italic ? 1 : 0);
    }
}

// The field colour changes sides with the scheme: it is the "dark" colour of a dark scheme and the
// "light" colour of a light one. The alphas are given as text because the Set overloads take text,
// whole numbers and colours, but no fractions.
void Colours(Element root, const Scheme& s)
{
    Element colours = root.Add("colors");
    colours.Set("text", s.text)
        .Set("shape", s.ink)
        .Set("highlight", s.accent)
        .Set("light", s.dark ? s.faceHover : s.field)
        .Set("dark", s.dark ? s.field : s.textDim)
        .Set("red", s.bad)
        .Set("green", s.good)
        .Set("blue", s.info)
        .Set("disabledalpha", "0.45")
        .Set("focusedalpha", "1")
        .Set("highlightedalpha", "1")
        .Set("clickedalpha", "1");
}

// Walks the toolkit's list of control types, so a type added there gets its entry without a change
// here.
void ContentRendering(Element root, const Scheme& s)
{
    Element rendering = root.Add("contentrendering");
    for (int32_t t = 0; t < YControlTypeKeywords.GetCount(); ++t) {
        const std::string type = YControlTypeKeywords.NameAt(t).ToStdString();
        // The window decides, so that no control follows an undecided chain.
        rendering.Add(type).Set("invert", type == "window" ? 0 : -1).Set("textshadowalpha", s.dark ? 60 : 35);
    }
}

// Writes the metrics as attributes of the root. The table runs parallel to YStyleMetricKeywords:
// it needs the same names in the same order and the same length, since the loop counts by the
// keywords and indexes this table.
void Metrics(Element root)
{
    const std::pair<const char*, int32_t> metrics[] = {
        {"deflayoutspace", 4},
        {"scrollerlayoutspace", 2},
        {"xspaceinycontent", 4},
        {"yspaceinycontent", 2},
        {"xborderinycontent", 4},
        {"yborderinycontent", 2},
        {"defaultlistboxitemheight", 18},
        {"listboxitemcheckboxsize", 14},
        {"defaulttreeitemheight", 18},
        {"treeitemcheckboxsize", 14},
        {"alphaenabled", 255},
        {"alphadisabled", 110},
        {"tabsetleftsize", 4},
        {"tabsetrightsize", 4},
        {"tabsetoverlapsize", 2},
        {"menubarleftsize", 4},
        {"menubarrightsize", 4},
        {"menubaroverlapsize", 0},
        {"checkboxiconsize", 16},
        {"maxstdiconsizex", 16},
        {"maxstdiconsizey", 16},
        {"maxstdbitmapsizex", 32},
        {"maxstdbitmapsizey", 32},
        {"hsplittersize", 6},
        {"vsplittersize", 6},
        {"windowbordersizex", 4},
        {"windowbordersizey", 4},
    };
    // Adding or removing a row also means changing this count, along with the keyword table.
    static_assert(std::size(metrics) == 27);
    for (int32_t m = 0; m < YStyleMetricKeywords.GetCount(); ++m) {
        const std::string name = YStyleMetricKeywords.NameAt(m).ToStdString();
        // Stops at the first name that differs, so a value is not written under a neighbour's
        // name.
        if (name != metrics[m].first)
            throw YException(YString(), Text("The metric table is out of order at " + name + "."), 0);
        root.Set(name, metrics[m].second);
    }
}

// The textured elements, in the order the loader reads them.
void Elements(Element root, const Scheme& s)
{
    Framed(root, "window", {{"normal", {"window"}}}, {}, true, s);
    Framed(root, "panel", {{"normal", {"panel"}}}, {.corners = {5, 5}, .border = {2, 2}}, false, s);
    Framed(root, "control", {{"normal", {"control"}}, {"disabled", {"controldisabled"}}},
           {.corners = {4, 4}, .border = {2, 2}}, false, s);
    Framed(root, "edit",
           {{"normal", {"edit"}},
            {"focused", {"editfocused"}},
            {"hl", {"edit"}},
            {"focusedhl", {"editfocused"}},
            {"disabled", {"controldisabled"}}},
           {.corners = {4, 4}, .border = {3, 2}}, false, s);
    // Kept in a variable because its selection sets are added further down.
    Element menu = Framed(root, "menu", {{"normal", {"menu"}}}, {.corners = {4, 4}, .border = {3, 3}}, false, s);

    ImageSet(root.Add("button").Set("contentmovex", 0).Set("contentmovey", 1), "image", ButtonStates(),
             {.corners = {6, 6}, .border = {3, 3}});
    // The idle button has no picture, only its size; a face appears when it is highlighted or
    // clicked.
    ImageSet(root.Add("captionbutton").Set("contentmovex", 0).Set("contentmovey", 0), "image",
             {{"normal", {}, 16, 16},
              {"hl", {"captionbuttonhl"}},
              {"clicked", {"captionbuttondown"}},
              {"clickedhl", {"captionbuttondown"}}},
             {.corners = {4, 4}});

    // Both kinds share one structure and differ in their texture names. For "radiobutton" the
    // frame uses radio, radiohl, radiodown and radiodisabled, the mark is radiodot and the grayed
    // mark is radiodash.
    for (const char* kind : {"checkbox", "radiobutton"}) {
        // Comparing with a std::string compares the characters; two plain pointers would compare
        // addresses.
        const std::string k = kind == std::string("checkbox") ? "checkbox" : "radio";
        const std::string mark = kind == std::string("checkbox") ? "checkmark" : "radiodot";
        const std::string dash = kind == std::string("checkbox") ? "checkdash" : "radiodash";
        // Named strings, because the states below hold only pointers into them.
        const std::string hl = k + "hl", down = k + "down", disabled = k + "disabled";
        Element element = root.Add(kind);
        ImageSet(element, "image",
                 {{"normal", {k.c_str()}},
                  {"focused", {hl.c_str()}},
                  {"hl", {hl.c_str()}},
                  {"focusedhl", {hl.c_str()}},
                  {"clicked", {down.c_str()}},
                  {"clickedhl", {down.c_str()}},
                  {"disabled", {disabled.c_str()}}},
                 {.corners = {5, 5}});
        // One texture serves both states. The disabled one differs by its alpha of 110, the same
        // value as the metric alphadisabled. The accent weight lets the mark follow the user's
        // main colour, which the frame and the grayed mark do not do.
        ImageSet(element, "on", {{"normal", {mark.c_str()}}, {"disabled", {mark.c_str()}}},
                 {.corners = {}, .accent = 255, .disabledAlpha = 110});
        ImageSet(element, "off", {{"normal", {}, 16, 16}});
        ImageSet(element, "grayed", {{"normal", {dash.c_str()}}});
    }

    Element tracker = root.Add("tracker").Set("selectoroverlay", 0).Set("bordersize", 2).Set("enablevaluebutton", 1);
    ImageSet(tracker, "image", {{"normal", {"track"}}}, {.corners = {4, 5}});
    // The filled part follows the accent, while the trough behind it stays in the scheme's own
    // colour.
    ImageSet(tracker, "selector", {{"normal", {"trackfill"}}, {"disabled", {"trackfill"}}},
             {.corners = {4, 5}, .accent = 255, .disabledAlpha = 110});
    ImageSet(tracker, "valuebutton", {{"normal", {"valuebox"}}}, {.corners = {4, 4}});
    Element progress =
        root.Add("progressbar").Set("selectoroverlay", 1).Set("bordersize", 1).Set("enablevaluebutton", 0);
    ImageSet(progress, "image", {{"normal", {"progress"}}}, {.corners = {4, 4}, .border = {1, 1}});
    ImageSet(progress, "selector", {{"normal", {"progressfill"}}}, {.corners = {4, 4}, .accent = 255});

    // Angle and ratio are fractions and therefore passed as text.
    Element rotator = root.Add("rotator").Set("baseangle", "0.785398").Set("selectorratio", "0.55");
    ImageSet(rotator, "image", {{"normal", {"rotator"}}});
    ImageSet(rotator, "selector", {{"normal", {"dialpointer"}}}, {.corners = {}, .accent = 255});
    ImageSet(rotator, "valuebutton", {{"normal", {"valuebox"}}}, {.corners = {4, 4}});
    Element knob = root.Add("knob").Set("baseangle", "0.785398").Set("selectorratio", "0.55");
    ImageSet(knob, "image", {{"normal", {"knob"}}});
    ImageSet(knob, "selector", {{"normal", {"knobpointer"}}}, {.corners = {}, .accent = 255});
    // The knob's value button is a halo that follows the accent, unlike the rotator's, which
    // shares the valuebox texture with the tracker.
    ImageSet(knob, "valuebutton", {{"normal", {"knobhalo"}}}, {.corners = {}, .accent = 255});

    // Builds both bars from one pattern; the vertical pass uses vscroll, vthumb, vthumbhl and
    // vthumbdown.
    for (bool vertical : {false, true}) {
        const std::string p = vertical ? "v" : "h";
        Element bar = root.Add(p + "scrollbar").Set("arrowsize", 14);
        const std::string trough = p + "scroll", thumb = p + "thumb", thumbHl = thumb + "hl",
                          thumbDown = thumb + "down";
        // Corners are set only along the bar's length: 14 across for the horizontal bar, 14 down
        // for the vertical one. That equals arrowsize, so the two numbers belong together.
        ImageSet(bar, "image", {{"normal", {trough.c_str()}}}, {.corners = {vertical ? 0 : 14, vertical ? 14 : 0}});
        ImageSet(bar, "locator",
                 {{"normal", {thumb.c_str()}},
                  {"hl", {thumbHl.c_str()}},
                  {"clicked", {thumbDown.c_str()}},
                  {"clickedhl", {thumbDown.c_str()}}},
                 {.corners = {vertical ? 0 : 6, vertical ? 6 : 0}});
    }

    Element tabs = root.Add("tabset");
    ImageSet(tabs, "image", {{"normal", {"tabstrip"}}}, {.corners = {0, 1}});
    ImageSet(tabs, "item", {{"normal", {"tab"}}, {"hl", {"tabhl"}}}, {.corners = {6, 6}});
    ImageSet(tabs, "selecteditem", {{"normal", {"tabselected"}}}, {.corners = {6, 6}});
    Element menubar = root.Add("menubar");
    ImageSet(menubar, "image", {{"normal", {"menubar"}}}, {.corners = {0, 1}});
    // An idle item shows no texture and only states a size, so the bar's own image is all there is
    // to draw.
    ImageSet(menubar, "item", {{"normal", {}, 16, 16}, {"hl", {"menubaritemhl"}}}, {.corners = {5, 5}});
    ImageSet(menubar, "selecteditem", {{"normal", {"menubaritemselected"}}}, {.corners = {5, 5}});

    // These are archive ids: WriteDefinition puts "icon" before each name of the icon table, so
    // iconcheckboxon is the icon drawn as "checkboxon".
    root.Add("controlcheckbox")
        .Set("iconon", "iconcheckboxon")
        .Set("iconoff", "iconcheckboxoff")
        .Set("icongrayed", "iconcheckboxgrayed")
        .Set("alpha", 255);
    Element list = root.Add("listcontrol");
    ImageSet(list, "selector", {{"normal", {"listselector"}}}, {.corners = {4, 4}, .accent = 255});
    ImageSet(list, "selecteditem", {{"normal", {"listselected"}}}, {.corners = {4, 4}, .accent = 255});
    // The menu's selection sets sit on the same element as its frame.
    ImageSet(menu, "selector", {{"normal", {"menuselector"}}}, {.corners = {4, 4}, .accent = 255});
    ImageSet(menu, "selecteditem", {{"normal", {"menuselected"}}}, {.corners = {4, 4}, .accent = 255});
    root.Add("treecontrol")
        .Set("linecolor", Faded(s.textDim, 0.7))
        .Set("fillcolor", s.field)
        .Set("parentcrossoffset", 3);
    Element splitter = root.Add("splitter");
    ImageSet(splitter, "vimage", {{"normal", {"vsplitter"}}});
    ImageSet(splitter, "himage", {{"normal", {"hsplitter"}}});
}

// Reads the whole file as bytes; binary mode keeps line-end translation from changing a font. A
// file that cannot be opened throws, while an empty one gives an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw YException(YString(), Text("Cannot read " + path + "."), 0);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Adds the image, or its placeholder for the seeds: small enough for a fuzzer to work on, with
// both kinds of entry.
class ImageSink
{
public:
    ImageSink(StyleArchiveWriter& archive, StyleOptions::Images images) : archive_(archive), images_(images) {}

    // The attributes are stored in either mode, so a placeholder cursor still carries its real hot
    // spot. The canvas is not const because Image() gives write access.
    void Add(const std::string& id, Canvas& canvas, const std::vector<std::pair<std::string, int32_t>>& attributes = {})
    {
        if (images_ == StyleOptions::Images::Drawn) {
            const std::string tga = EncodeTGA(canvas.Image());
            // The limit applies to the encoded size: 2048 bytes stay plain, 2049 are compressed.
            archive_.Add(id, tga, tga.size() > CompressAbove, attributes);
            return;
        }
        Canvas placeholder(2, 2);
        placeholder.Image().Fill(0xFF808080u);
        // Plain and compressed entries alternate: the first is plain, the second compressed, the
        // third plain again. The size plays no part here.
        archive_.Add(id, EncodeTGA(placeholder.Image()), (count_++ % 2) == 1, attributes);
    }
    // Add does not check this itself; WriteDefinition has to stop after the cursors.
    bool CursorsOnly() const { return images_ == StyleOptions::Images::CursorsOnly; }

private:
    // Only a reference, so the archive must outlive the sink.
    StyleArchiveWriter& archive_;
    StyleOptions::Images images_;
    int32_t count_ = 0;
};

} // namespace

// Fills the given root and archive in place. An exception from the metric check or from reading
// the font file leaves both partly filled, so the caller should discard them then.
void WriteDefinition(YXmlItem& root, StyleArchiveWriter& archive, const Scheme& scheme, const StyleOptions& options)
{
    Element style(&root);
    // maincolor0 is the colour that the changecolortomain0 weights in the image sets refer to.
    style.Set("maincolor0", scheme.accent)
        .Set("maincolor1", scheme.panel)
        .Set("maincolor2", scheme.text)
        .Set("maincolor3", scheme.field)
        .Set("iconcolor", scheme.ink)
        .Set("ResizeX", "1")
        .Set("ResizeY", "1")
        .Set("inverticons", 0)
        .Set("invertbitmaps", 0);
    Metrics(style);
    Sizes(style, "defaultcontrolsizes", 80, 20,
          {{"panel", 160, 120},
           {"control", 120, 80},
           {"static", 60, 16},
           {"button", 80, 24},
           {"captionbutton", 16, 16},
           {"checkbox", 16, 16},
           {"tracker", 120, 16},
           {"rotator", 40, 46},
           {"knob", 32, 32},
           {"hscrollbar", 100, 14},
           {"vscrollbar", 14, 100},
           {"edit", 120, 22},
           {"switcher", 80, 22},
           {"progressbar", 120, 12},
           {"listbox", 140, 120},
           {"treecontrol", 140, 120},
           {"tabset", 200, 24},
           {"menu", 120, 20},
           {"menubar", 200, 22}});
    // Lists the same types as the default sizes, and no minimum exceeds its default. Keep both
    // true when adding a type or changing a size.
    Sizes(style, "minimalcontrolsizes", 8, 8,
          {{"panel", 16, 16},
           {"control", 16, 16},
           {"static", 4, 12},
           {"button", 24, 20},
           {"captionbutton", 12, 12},
           {"checkbox", 16, 16},
           {"tracker", 24, 12},
           {"rotator", 24, 24},
           {"knob", 24, 24},
           {"hscrollbar", 42, 12},
           {"vscrollbar", 12, 42},
           {"edit", 24, 18},
           {"switcher", 24, 18},
           {"progressbar", 24, 8},
           {"listbox", 32, 32},
           {"treecontrol", 32, 32},
           {"tabset", 32, 20},
           {"menu", 32, 18},
           {"menubar", 32, 18}});
    Fonts(style, options.fontId);
    Colours(style, scheme);
    ContentRendering(style, scheme);
    Elements(style, scheme);

    ImageSink images(archive, options.images);
    for (int32_t i = 0; i < YStdCursorKeywords.GetCount(); ++i) {
        // Cursors take no scheme, so dark and light styles get the same ones.
        CursorArt cursor = DrawCursor(YStdCursorKeywords.NameAt(i).ToStdString());
        // The id is the keyword with a prefix: "arrow" is stored as "cursorarrow". The prefixes
        // keep equal names in the three keyword tables apart.
        images.Add("cursor" + YStdCursorKeywords.NameAt(i).ToStdString(), cursor.image,
                   {{"hotx", cursor.hotX}, {"hoty", cursor.hotY}, {"minalpha", 128}});
    }
    // Ends before the icons, bitmaps, textures and the font. The tree is complete by then and
    // still names them.
    if (images.CursorsOnly())
        return;
    for (int32_t i = 0; i < YStdIconKeywords.GetCount(); ++i) {
        const std::string name = YStdIconKeywords.NameAt(i).ToStdString();
        Canvas icon = DrawIcon(scheme, name);
        images.Add("icon" + name, icon);
    }
    for (int32_t i = 0; i < YStdBitmapKeywords.GetCount(); ++i) {
        const std::string name = YStdBitmapKeywords.NameAt(i).ToStdString();
        Canvas bitmap = DrawBitmap(scheme, name);
        images.Add("bitmap" + name, bitmap);
    }
    // Textures go in under their bare ids, exactly as the image sets in Elements name them. A new
    // texture there needs a drawing with the same id.
    for (Texture& texture : DrawTextures(scheme))
        images.Add(texture.id, texture.image);
    // The font is optional and compressed whatever its size. Its id is the one Fonts wrote into
    // every font element.
    if (!options.fontFile.empty())
        archive.Add(options.fontId, ReadFile(options.fontFile), true);
}

} // namespace stylegen
