/*
 * Checks how controls are named, tagged, linked into a tree, owned and destroyed, and how the
 * creator registry sorts its records. Many tests build a small tree with plain new, where a
 * control joins the parent passed to its constructor, then delete a node and read the public
 * fields of what remains. Tests with windows create a YGuiEnvironment first, because it supplies
 * the style, window list and recording window system they inspect. Helper classes report
 * destruction through a counter or log kept outside the controls, so it can be read after the
 * objects are gone.
 */
#include "gui/core/control/YControl.h"

#include "core/YXmlItem.h"
#include "gui/core/xml/YCreatorRegistry.h"
#include "support/YGuiTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t WindowDescriptorTag = 0x57335744u; // 'W3WD'

// Adds one to the caller's counter on destruction. The counter is held by pointer, so it must
// outlive the object.
struct Counted : YObject
{
    explicit Counted(int* deaths) : deaths_(deaths) {}
    ~Counted() override { ++*deaths_; }
    int* deaths_;
};

// Records the order in which controls are destroyed.
class Noted : public YControl
{
public:
    Noted(YControl* parentControl, const char* controlName, std::vector<std::string>& log)
        : YControl(parentControl, YString::CopyFromAnsi(controlName)), log_(log)
    {}
    // The name is read here while the YControl part still exists. The base destructor runs
    // afterwards and deletes the children, which is why a parent logs itself before them.
    ~Noted() override { log_.push_back(GetName().ToStdString()); }

private:
    // A reference, so the log has to be declared before the controls that write to it.
    std::vector<std::string>& log_;
};

TEST(YControlNameTest, UnnamedControlsCountUpAndNamedOnesKeepTheirName)
{
    YControl first(nullptr, YString());
    YControl second(nullptr, YString());
    YControl named(nullptr, YString("knob"));
    YControl third(nullptr, YString());
    // The starting number is read rather than assumed, since controls created earlier in the same
    // process may already have used some. Only the steps from n are checked.
    const int64_t n = first.GetName().ToInt64();
    EXPECT_EQ(first.GetName().ToStdString(), std::to_string(n));
    EXPECT_EQ(second.GetName().ToStdString(), std::to_string(n + 1));
    EXPECT_EQ(named.GetName().ToStdString(), "knob");
    // The named control in between uses up no number, so this one is n + 2 and not n + 3.
    EXPECT_EQ(third.GetName().ToStdString(), std::to_string(n + 2));
}

TEST(YControlTagTest, ProbingPastADetachedEntryStillFindsTheSecondTag)
{
    YControl control(nullptr, YString("c"));
    constexpr uint32_t alsoHomeSeven = 0x00000007u;
    // The test depends on both tags having home slot 7. These assertions stop it early if the hash
    // changes, because without the collision it would prove nothing about probing.
    ASSERT_EQ(YTaggedSlotTable<16>::Hash(WindowDescriptorTag), 7);
    ASSERT_EQ(YTaggedSlotTable<16>::Hash(alsoHomeSeven), 7);
    int first = 1, second = 2;
    // The ints live on the stack, so they go in as plain void pointers that the table must not
    // delete.
    control.AttachTag(WindowDescriptorTag, 1, static_cast<void*>(&first));
    control.AttachTag(alsoHomeSeven, 1, static_cast<void*>(&second));
    EXPECT_EQ(control.tags.entries[7].tag, WindowDescriptorTag);
    // Slot 7 is taken, so the second tag moves on to slot 8.
    EXPECT_EQ(control.tags.entries[8].tag, alsoHomeSeven);
    // Slot 7 is vacated while slot 8 is still in use. A lookup of the second tag starts at 7 and
    // must carry on past the detached entry; if it stopped there, the tag would seem lost.
    control.DetachTag(WindowDescriptorTag);
    ASSERT_NE(control.FindTag(alsoHomeSeven), nullptr);
    EXPECT_EQ(control.FindTag(alsoHomeSeven)->pointer, &second);
    EXPECT_EQ(control.FindTag(WindowDescriptorTag), nullptr);
}

TEST(YControlTagTest, TheSeventeenthTagThrowsAndOwnedObjectsDieWithTheirEntry)
{
    int deaths = 0;
    {
        YControl control(nullptr, YString("c"));
        // Keys 0 to 15 fill all 16 slots. The objects are passed as YObject pointers, so the table
        // takes ownership of them.
        for (uint32_t key = 0; key < 16; ++key)
            control.AttachTag(key, 2, new Counted(&deaths));
        // A try block is used because the message and code are checked as well as the throw.
        try {
            control.AttachTag(16, 1, static_cast<void*>(nullptr));
            FAIL() << "a full table took a 17th tag";
        } catch (const YException& e) {
            EXPECT_EQ(e.GetMessage().ToStdString(), "Control tag table is full.");
            EXPECT_EQ(e.GetCode(), 0);
        }
        control.DetachTag(3);
        EXPECT_EQ(deaths, 1);
    }
    // Read after the inner scope has closed: one object died with DetachTag(3) and the other 15
    // with the control, which makes 16. The failed 17th attach carried a null pointer and adds
    // nothing.
    EXPECT_EQ(deaths, 16);
}

TEST(YControlLifetimeTest, DestroyingAParentDestroysItsChildrenFirstToLast)
{
    std::vector<std::string> log;
    YControl root(nullptr, YString("root"));
    // Only the parent is deleted by hand. The three controls below belong to it and must not be
    // deleted separately.
    auto* parent = new Noted(&root, "parent", log);
    new Noted(parent, "a", log);
    new Noted(parent, "b", log);
    new Noted(parent, "c", log);
    ASSERT_EQ(root.children.GetCount(), 1);
    delete parent;
    // The subclass part goes first, then the children in order.
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "a", "b", "c"}));
    EXPECT_EQ(root.children.GetCount(), 0);
}

TEST(YControlLifetimeTest, ADestroyedControlLeavesNoPointerToItself)
{
    YGuiEnvironment gui;
    auto* window = new YWindow(nullptr, YString("main"), YString("Main"), 0);
    auto* panel = new YControl(window, YString("panel"));
    auto* doomed = new YControl(panel, YString("doomed"));
    auto* sibling = new YControl(panel, YString("sibling"));
    // The ring is built once all four controls exist, so that the doomed control has neighbours on
    // both sides when it goes.
    window->BuildTraversalOrder();
    // From here on, every kind of pointer the test covers is aimed at the doomed control: four in
    // its parent, one in the window, and the receiver list.
    panel->SetClientControl(doomed);
    panel->hoveredChild = doomed;
    panel->capturedChild = doomed;
    panel->focusedChild = doomed;
    window->focusControl = doomed;
    doomed->AddUnhandledEventReceiver();
    // Registered a second time on purpose. After the deletion only the window may be left in the
    // list, so no duplicate entry can survive.
    doomed->AddUnhandledEventReceiver();

    delete doomed;
    EXPECT_EQ(panel->clientControl, nullptr);
    EXPECT_EQ(panel->hoveredChild, nullptr);
    EXPECT_EQ(panel->capturedChild, nullptr);
    EXPECT_EQ(panel->focusedChild, nullptr);
    EXPECT_EQ(window->focusControl, nullptr);
    ASSERT_EQ(window->unhandledEventReceivers.GetCount(), 1);
    EXPECT_EQ(window->unhandledEventReceivers[0], window);
    // The ring window, panel, sibling closes over the gap.
    EXPECT_EQ(panel->next, sibling);
    EXPECT_EQ(sibling->previous, panel);
    EXPECT_EQ(sibling->next, window);
    EXPECT_EQ(panel->children.GetCount(), 1);
}

TEST(YControlLifetimeTest, DetachingFromAPlacingLayoutAndTheStyleHappensOnDestruction)
{
    YGuiEnvironment gui;
    YControl holder(nullptr, YString("holder"));
    auto* layout = new YColumnLayout(&holder);
    auto* child = new YControl(&holder, YString("child"));
    // Adding the control to the layout sets both its placed flag and its pointer back to the
    // layout, which is how the control can find the layout when it is destroyed.
    layout->AddControl(child);
    EXPECT_TRUE(child->layoutPlaced);
    EXPECT_EQ(child->placingLayout, layout);
    delete child;
    EXPECT_EQ(layout->children.GetCount(), 0);
    ASSERT_EQ(gui.style->detached.size(), 1u);
    // Only the address of the deleted child is compared; the object is not read.
    EXPECT_EQ(gui.style->detached[0], child);
}

TEST(YControlTreeTest, UnnamedControlsAddNothingToThePath)
{
    YControl window(nullptr, YString("main"));
    auto* panel = new YControl(&window, YString("p"));
    // The name is cleared after construction, because a control constructed with an empty name
    // receives a number instead and would then appear in the path.
    panel->name = YString();
    auto* knob = new YControl(panel, YString("knob"));
    struct Case
    {
        const YControl* control;
        int32_t truncation;
        const char* path;
    };
    // A truncation of -1 keeps names whole, while 3 cuts each name separately, so main and knob
    // give mai_kno. A null control gives an empty path.
    const Case cases[] = {{knob, -1, "main_knob"}, {knob, 3, "mai_kno"}, {panel, -1, "main"}, {nullptr, -1, ""}};
    for (const Case& c : cases) {
        // Starts with old text to show that GetPath replaces the string, even when the result is
        // empty.
        YString path("stale");
        YControl::GetPath(c.control, path, c.truncation);
        EXPECT_EQ(path.ToStdString(), c.path) << c.truncation;
    }
}

TEST(YControlTreeTest, TheTraversalRingIsTheDepthFirstOrder)
{
    YControl window(nullptr, YString("w"));
    window.BuildTraversalOrder();
    // A control without children forms a ring of one, so its links point to itself and not to
    // null.
    EXPECT_EQ(window.next, &window);
    EXPECT_EQ(window.previous, &window);

    auto* a = new YControl(&window, YString("a"));
    auto* a1 = new YControl(a, YString("a1"));
    auto* b = new YControl(&window, YString("b"));
    window.BuildTraversalOrder();
    // The window stands at both ends of the list, so the four steps also check that the ring
    // closes from b back to the window.
    const YControl* order[] = {&window, a, a1, b, &window};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(order[i]->next, order[i + 1]) << i;
        EXPECT_EQ(order[i + 1]->previous, order[i]) << i;
    }
}

TEST(YControlTreeTest, DeleteChildrenFromAnIndexSkipsKeptChildren)
{
    YGuiEnvironment gui;
    auto* window = new YWindow(nullptr, YString("w"), YString(), 0);
    YControl* kids[5];
    for (YControl*& kid : kids)
        kid = new YControl(window, YString());
    // Index 2 is the first one in the range to delete, so the kept child has to be stepped over
    // before children 3 and 4 are reached.
    kids[2]->keep = 1;
    kids[2]->MakeDefaultControl();
    kids[3]->MakeDefaultControl();
    // The result is false here, where a child in the range stays, and true in the next test, where
    // all of them go.
    EXPECT_FALSE(window->DeleteChildren(2));
    ASSERT_EQ(window->children.GetCount(), 3);
    // Stops at 3, since kids[3] and kids[4] now point to deleted controls.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(window->children[i], kids[i]);
    // Only the deleted default control leaves the receivers.
    ASSERT_EQ(window->unhandledEventReceivers.GetCount(), 2);
    EXPECT_EQ(window->unhandledEventReceivers[0], window);
    EXPECT_EQ(window->unhandledEventReceivers[1], kids[2]);
}

TEST(YControlTreeTest, DeletingTheFocusedSubtreeClearsTheFocusAndKeepsTheWindowAReceiver)
{
    YGuiEnvironment gui;
    auto* window = new YWindow(nullptr, YString("w"), YString(), 0);
    auto* panel = new YControl(window, YString("panel"));
    // The focus sits on a grandchild, so it must be cleared although the window's own child is the
    // one being deleted.
    auto* focused = new YControl(panel, YString("focused"));
    window->focusControl = focused;
    window->SetClientControl(panel);
    new YColumnLayout(window);
    // Deleting from index 0 empties the window completely, including its layouts and client
    // control. The window itself stays registered as a receiver.
    EXPECT_TRUE(window->DeleteChildren(0));
    EXPECT_EQ(window->children.GetCount(), 0);
    EXPECT_EQ(window->focusControl, nullptr);
    EXPECT_EQ(window->clientControl, nullptr);
    EXPECT_EQ(window->layouts.GetCount(), 0);
    ASSERT_EQ(window->unhandledEventReceivers.GetCount(), 1);
    EXPECT_EQ(window->unhandledEventReceivers[0], window);
}

TEST(YControlTreeTest, SettingTheCurrentClientControlAgainChangesNothing)
{
    YControl parent(nullptr, YString("p"));
    auto* first = new YControl(&parent, YString("first"));
    auto* second = new YControl(&parent, YString("second"));
    parent.SetClientControl(first);
    EXPECT_TRUE(first->layoutPlaced);
    // Cleared by hand as a marker: if setting the same client again did any work, the flag would
    // come back on.
    first->layoutPlaced = 0;
    parent.SetClientControl(first);
    EXPECT_FALSE(first->layoutPlaced);
    parent.SetClientControl(second);
    // Replacing the client sets the flag on the outgoing control as well as on the new one.
    EXPECT_TRUE(first->layoutPlaced);
    EXPECT_TRUE(second->layoutPlaced);
    EXPECT_EQ(parent.clientControl, second);
}

TEST(YControlTreeTest, TheHelpButtonBitFollowsHelpTextsAndLinkedParameters)
{
    YControl control(nullptr, YString("c"));
    control.UpdateShowHelpFlag();
    EXPECT_EQ(control.captionOptions & 8, 0);
    // A link built with false leaves the bit clear; the one built with true below turns it on.
    control.AddLinkedParameter(new YParameterLink(YString("Gain"), false));
    control.UpdateShowHelpFlag();
    EXPECT_EQ(control.captionOptions & 8, 0);
    control.AddLinkedParameter(new YParameterLink(YString("Range"), true));
    control.UpdateShowHelpFlag();
    EXPECT_EQ(control.captionOptions & 8, 8);
    // This flag suppresses the bit even though the link that turned it on is still attached.
    control.helpFromElsewhere = 1;
    control.UpdateShowHelpFlag();
    EXPECT_EQ(control.captionOptions & 8, 0);
    auto* child = new YControl(&control, YString("child"));
    // The flag is still set here, yet a help text on a child brings the bit back.
    child->SetHelpText(YString("Turn me"));
    control.UpdateShowHelpFlag();
    EXPECT_EQ(control.captionOptions & 8, 8);
    control.ClearLinkedParameters();
    EXPECT_EQ(control.linkedObjects.GetCount(), 0);
}

TEST(YControlTreeTest, AWindowIsBuiltWithItsNativeWindowAndRegistered)
{
    YGuiEnvironment gui;
    YTestWindowSystem& system = *gui.TestSystem();
    auto* window = new YWindow(nullptr, YString("main"), YString("Main"), 1);
    EXPECT_TRUE(window->IsTopWindow());
    EXPECT_NE(window->windowLock, nullptr);
    EXPECT_EQ(window->controlType, YControl::TypeWindow);
    EXPECT_EQ(window->captionType, YControl::CaptionLarge);
    EXPECT_FALSE(window->tabStop);
    EXPECT_TRUE(window->nativeWindowRegistered);
    EXPECT_EQ(window->width, 1);
    ASSERT_EQ(gui.windows->windows.GetCount(), 1);
    EXPECT_EQ(gui.windows->windows[0], window);
    ASSERT_EQ(window->unhandledEventReceivers.GetCount(), 1);
    EXPECT_EQ(window->unhandledEventReceivers[0], window);
    ASSERT_EQ(system.natives.count(window), 1u);
    EXPECT_EQ(system.natives.at(window).title.ToStdString(), "Main");
    delete window;
    EXPECT_EQ(gui.windows->windows.GetCount(), 0);
    EXPECT_EQ(system.natives.count(window), 0u);
    // The exact list shows that the native window was created once and destroyed once.
    EXPECT_EQ(system.calls, (std::vector<std::string>{"create", "destroy"}));
}

TEST(YControlTreeTest, OwnedWindowsTakeTheOwnersStyleAndMoveBetweenOwners)
{
    YGuiEnvironment gui;
    // Windows refer to this style by address, so it must outlive them; first is deleted at the end
    // of the test, before the style leaves scope.
    YFillStyle ownStyle;
    auto* first = new YWindow(nullptr, YString("first"), YString(), 0);
    first->SetStyle(&ownStyle);
    auto* second = new YWindow(nullptr, YString("second"), YString(), 0);
    auto* dialog = new YWindow(first, YString("dialog"), YString(), 0);
    EXPECT_EQ(dialog->owner, first);
    EXPECT_EQ(dialog->GetStyle(), &ownStyle);
    auto* other = new YWindow(second, YString("other"), YString(), 0);
    // Setting the present owner again must not add a second entry, so the count stays at 1.
    dialog->SetOwner(dialog->owner);
    ASSERT_EQ(first->ownedWindows.GetCount(), 1);
    // The new owner is a control inside the second window. The dialog ends up in that window's
    // list, after the one already there, and drops the first window's style for the environment's.
    dialog->SetOwner(new YControl(second, YString("inside")));
    EXPECT_EQ(first->ownedWindows.GetCount(), 0);
    ASSERT_EQ(second->ownedWindows.GetCount(), 2);
    EXPECT_EQ(second->ownedWindows[0], other);
    EXPECT_EQ(second->ownedWindows[1], dialog);
    EXPECT_EQ(dialog->GetStyle(), gui.style);
    // A window that goes leaves no owner pointing at it.
    delete second;
    EXPECT_EQ(dialog->owner, nullptr);
    EXPECT_EQ(other->owner, nullptr);
    delete first;
}

TEST(YControlTreeTest, ABoolSettingLoadsOnlyWhenLoadableAndDifferent)
{
    uint8_t value = 1;
    YBoolSetting setting(YString("Bypass"), &value);
    YXmlItem item(YString("state"));
    // The item lacks the attribute at this point. The setting still counts as loaded, and the
    // value keeps its 1.
    setting.Load(item);
    EXPECT_TRUE(setting.loaded);
    EXPECT_EQ(value, 1);
    item.SetAttribute(YString("Bypass"), YString("0"));
    // The attribute now differs from the value, so only the loadable flag can hold the change
    // back.
    setting.loadable = false;
    setting.Load(item);
    EXPECT_EQ(value, 1);
    setting.loadable = true;
    setting.Load(item);
    EXPECT_EQ(value, 0);
}

TEST(YControlTreeTest, NotifyChangePostsOnlyWithHandlersAndOnCloseCallsAtOnce)
{
    struct Listener : YEventTarget
    {
        void OnNotify(YOnNotifyParams* params) { senders.push_back(params->sender); }
        std::vector<YObject*> senders;
    };
    YControl control(nullptr, YString("c"));
    EXPECT_FALSE(control.NotifyChange());
    Listener listener;
    control.onChange.Connect<&Listener::OnNotify>(&listener);
    control.onClose.Connect<&Listener::OnNotify>(&listener);
    control.NotifyChangeNow();
    control.OnClose();
    // Returns true now that a handler is connected, where the call before connecting returned
    // false. The posted notification is delivered by ProcessEvents below.
    EXPECT_TRUE(control.NotifyChange());
    YGlobalEventProcessor().ProcessEvents();
    EXPECT_EQ(listener.senders, (std::vector<YObject*>{&control, &control, &control}));
}

TEST(YCreatorRegistryTest, InsertSortedPutsEqualNamesNewestFirst)
{
    YCreatorRegistry registry;
    YCreatorRegistry::Bucket& bucket = registry.elements[3];
    YCreatorRegistry::InsertSorted(bucket, new YCreatorRecord(YString("a")));
    YCreatorRegistry::InsertSorted(bucket, new YCreatorRecord(YString("c")));
    auto* oldB = new YCreatorRecord(YString("b"));
    EXPECT_EQ(YCreatorRegistry::InsertSorted(bucket, oldB), 1);
    auto* newB = new YCreatorRecord(YString("b"));
    // The result is the insertion index. With a, b, c present, an equal b goes in front of the old
    // one at index 1 and pushes it to 2.
    EXPECT_EQ(YCreatorRegistry::InsertSorted(bucket, newB), 1);
    ASSERT_EQ(bucket.GetCount(), 4);
    EXPECT_EQ(bucket[0]->name.ToStdString(), "a");
    EXPECT_EQ(bucket[1], newB);
    EXPECT_EQ(bucket[2], oldB);
    EXPECT_EQ(bucket[3]->name.ToStdString(), "c");
    // Goes into a separate group of buckets, to show that ClearElements leaves the values alone.
    EXPECT_EQ(YCreatorRegistry::InsertSorted(registry.values[0], new YCreatorRecord(YString("z"))), 0);
    registry.ClearElements();
    EXPECT_EQ(bucket.GetCount(), 0);
    // A capacity of 0 means the storage is released too, not just the count reset.
    EXPECT_EQ(bucket.capacity, 0);
    EXPECT_EQ(registry.values[0].GetCount(), 1);
}

} // namespace
