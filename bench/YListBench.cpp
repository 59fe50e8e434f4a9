// One Page Down in a 400 x 300 list box or tree through the shipped "Default" style, and the
// repaint it causes: the list's background, its visible rows and its scroll bar. Lists of
// text items in fixed and in measured rows, at 100 and 10,000 items, so that the cost shows
// to follow the visible rows rather than the item count; a tree of 100 open folders of 100
// items. At either end the direction turns, so every step moves a page.
#include <benchmark/benchmark.h>

#include "YBenchStyle.h"
#include "graphics/YBitmap.h"
#include "gui/core/control/YRenderer.h"
#include "gui/core/events/YSystemEvent.h"
#include "gui/lists/YListBox.h"
#include "gui/lists/YTreeControl.h"

#include <string>

namespace {

constexpr int32_t Width = 400;
constexpr int32_t Height = 300;

// The shipped style and a window that uses it.
struct Scene
{
    bool Ready(benchmark::State& state)
    {
        if (!YBenchLoadDefaultStyle(state, style))
            return false;
        window.style = &style;
        return true;
    }

    YTexturedStyle style;
    YControl window{nullptr, YString("window")};
};

YString ItemText(int32_t i)
{
    return YString::CopyFromAnsi(("Item " + std::to_string(i)).c_str());
}

// What the window's paint pass does for the control: background and content, then its
// children at their places.
void Repaint(YControl* control, YStyle* style, YBitmap& bitmap)
{
    YControlDrawer drawer(control, style);
    drawer.SetBitmap(&bitmap);
    drawer.SetClipRectangle({0, 0, control->width - 1, control->height - 1});
    control->PaintBackground(&drawer);
    control->PaintContent(&drawer);
    for (YControl* child : control->children) {
        YDrawer view(&drawer, child->x, child->y, child->width, child->height);
        view.SetClipRectangle({0, 0, child->width - 1, child->height - 1});
        child->PaintBackground(&view);
        child->PaintContent(&view);
    }
}

// A page step that turns at the ends; atEnd tells whether the last step reached the end.
class Pager
{
public:
    template <class AtEnd, class AtStart>
    void Step(YControl* control, AtEnd atEnd, AtStart atStart)
    {
        if (forward_ && atEnd())
            forward_ = false;
        else if (!forward_ && atStart())
            forward_ = true;
        YSystemEvent key;
        key.type = YSystemEvent::KeyDown;
        key.keyCode = forward_ ? 34 : 33;
        control->OnEvent(&key);
    }

private:
    bool forward_ = true;
};

void BM_ListBoxPageDown(benchmark::State& state)
{
    Scene scene;
    if (!scene.Ready(state))
        return;
    YTexturedStyle& style = scene.style;
    auto* list = new YListBox(&scene.window, YString("list"));
    if (state.range(1) == 0)
        list->itemHeight = 0;
    for (int32_t i = 0; i < state.range(0); ++i) {
        auto* item = new YListBoxItem(YContentRef(ItemText(i), YListItemContent::RowTextFlags));
        item->content->alignment = YListItemContent::AlignLeftCenter;
        list->AddItem(item);
    }
    list->width = Width;
    list->height = Height;
    list->Arrange();
    YBitmap bitmap(Width, Height, false);
    Pager pager;
    for (auto _ : state) {
        pager.Step(
            list, [&] { return list->selectedIndex + list->visibleCount >= list->GetItemCount(); },
            [&] { return list->selectedIndex < list->visibleCount; });
        Repaint(list, &style, bitmap);
        benchmark::DoNotOptimize(bitmap.PixelAt(100, 100));
    }
    state.counters["rows"] = static_cast<double>(list->visibleCount);
}
BENCHMARK(BM_ListBoxPageDown)
    ->Args({100, 1})
    ->Args({10000, 1})
    ->Args({100, 0})
    ->Args({10000, 0})
    ->ArgNames({"items", "fixed"})
    ->Unit(benchmark::kMillisecond);

void BM_TreeControlPageDown(benchmark::State& state)
{
    Scene scene;
    if (!scene.Ready(state))
        return;
    YTexturedStyle& style = scene.style;
    auto* tree = new YTreeControl(&scene.window, YString("tree"));
    auto* root = new YTreeControlItem;
    int32_t n = 0;
    for (int32_t f = 0; f < 100; ++f) {
        auto* folder = YTreeControl::AppendChild(root, new YTreeControlItem);
        folder->content->SetText(ItemText(n++));
        for (int32_t i = 0; i < 100; ++i) {
            auto* item = YTreeControl::AppendChild(folder, new YTreeControlItem);
            item->content->SetText(ItemText(n++));
        }
    }
    tree->showRoot = false;
    tree->SetRootItem(root);
    tree->width = Width;
    tree->height = Height;
    tree->Arrange();
    tree->arrangedOnce = 1;
    YBitmap bitmap(Width, Height, false);
    Pager pager;
    for (auto _ : state) {
        pager.Step(
            tree, [&] { return tree->GetNextVisibleItem(tree->selectedItem) == nullptr; },
            [&] { return tree->selectedItem == tree->GetFirstItem(); });
        Repaint(tree, &style, bitmap);
        benchmark::DoNotOptimize(bitmap.PixelAt(100, 100));
    }
    state.counters["rows"] = static_cast<double>(tree->visibleRowCount);
}
BENCHMARK(BM_TreeControlPageDown)->Unit(benchmark::kMillisecond);

} // namespace
