#include "core/YObject.h"
#include "core/YBoundary.h"
#include "core/YCallbackSlot.h"
#include "core/YFormatter.h"
#include "core/YMemoryServices.h"
#include "core/YTranslate.h"
#include "support/YFailureMessage.h"
#include "support/YMessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::u16string> g_reports;

void RecordReport(const YString& text)
{
    g_reports.push_back(text.ToStdU16());
}

class YBoundaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_reports.clear();
        YTesting::SetDebugReportHook(RecordReport);
    }
    void TearDown() override { YTesting::SetDebugReportHook(nullptr); }
};

// An entry point written the way the system's entries are.
void* CreateEditor(int failure)
{
    return YBoundary<void*>("YAudioPlugin::CreateEditor", nullptr, [&]() -> void* {
        if (failure == 1)
            throw YException("", "Could not acquire mutex.", 0);
        if (failure == 2)
            throw std::runtime_error("boom");
        if (failure == 3)
            throw 42;
        static int editor;
        return &editor;
    });
}

int Paint(bool fail)
{
    Y_BOUNDARY_BEGIN
    if (fail)
        throw std::logic_error("bad");
    return 1;
    Y_BOUNDARY_END("YWindow::Paint")
    return 0;
}

struct Counted : YObject
{
    explicit Counted(int& deaths) : deaths_(deaths) {}
    ~Counted() override { ++deaths_; }
    int& deaths_;
};

} // namespace

TEST_F(YBoundaryTest, OtherExceptionsAreReportedOnceWithTheContext)
{
    EXPECT_EQ(CreateEditor(2), nullptr);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0], u"SYSTEM EXCEPTION! YAudioPlugin::CreateEditor");
    EXPECT_EQ(CreateEditor(3), nullptr);
    EXPECT_EQ(g_reports.size(), 2u);
}

TEST_F(YBoundaryTest, YExceptionIsDroppedSilently)
{
    EXPECT_EQ(CreateEditor(1), nullptr);
    EXPECT_TRUE(g_reports.empty());
    EXPECT_NE(CreateEditor(0), nullptr);
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(YBoundaryTest, BlockFormAndVoidForm)
{
    EXPECT_EQ(Paint(false), 1);
    EXPECT_EQ(Paint(true), 0);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0], u"SYSTEM EXCEPTION! YWindow::Paint");
    EXPECT_TRUE(YBoundary("YThread::Run", [] {}));
    EXPECT_FALSE(YBoundary("YThread::Run", [] { throw YException("", "x", 1); }));
    EXPECT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(YBoundary("YPlugin::GetCount", 0, [] { return 7; }), 7);
    EXPECT_FALSE(YBoundary("YPlugin::IsReady", false, []() -> bool { throw std::bad_alloc(); }));
    EXPECT_EQ(g_reports.size(), 2u);
}

TEST(YDebugReport, DiscardsWithoutHook)
{
    g_reports.clear();
    YTesting::SetDebugReportHook(RecordReport);
    YDebugReport("seen");
    YTesting::SetDebugReportHook(nullptr);

    YMessageBoxRecorder boxes;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    YDebugReport("nothing happens");
    YReportSystemException("YModule::DLLLoaded");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    // The removed hook hears nothing more, and nothing is shown or printed instead.
    EXPECT_EQ(g_reports, std::vector<std::u16string>{u"seen"});
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

TEST(YException, CarriesContextMessageAndCodeAndSharesStrings)
{
    const YString message = YString::CopyFromAnsi("Index out of range.");
    YException original("YList::Get", message, 2);
    YException copy(original);
    EXPECT_EQ(copy.GetContext(), YString("YList::Get"));
    EXPECT_EQ(copy.GetMessage(), message);
    EXPECT_TRUE(copy.GetMessage().SharesWith(message));
    EXPECT_EQ(copy.GetCode(), 2);
    try {
        throw copy;
    } catch (const YException& e) {
        EXPECT_EQ(e.GetMessage(), YString("Index out of range."));
    }
}

TEST(YMemory, ReleaseOfNullThrows)
{
    EXPECT_EQ(YFailureMessage([] { YMemoryRelease(nullptr); }), "NULL cannot be released.");
}

TEST(YMemory, AllocateReallocateRelease)
{
    auto* p = static_cast<char*>(YMemoryAllocate(4));
    p[0] = 'a';
    p = static_cast<char*>(YMemoryReallocate(p, 1 << 16));
    EXPECT_EQ(p[0], 'a');
    YMemoryRelease(p);
}

namespace {
int g_allocs = 0;
int g_releases = 0;
void* CountingAllocate(size_t size)
{
    ++g_allocs;
    return YMemoryAllocate(size);
}
void CountingRelease(void* p)
{
    ++g_releases;
    YMemoryRelease(p);
}
} // namespace

TEST(YMemory, ReallocateDelegatesThroughTheTable)
{
    const YMemoryServiceTable saved = YMemoryServices;
    YMemoryServices.allocate = CountingAllocate;
    YMemoryServices.release = CountingRelease;
    g_allocs = g_releases = 0;

    EXPECT_EQ(YMemoryReallocate(nullptr, 0), nullptr);
    EXPECT_EQ(g_allocs + g_releases, 0);
    void* p = YMemoryReallocate(nullptr, 16);
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(g_allocs, 1);
    EXPECT_EQ(YMemoryReallocate(p, 0), nullptr);
    EXPECT_EQ(g_releases, 1);

    YMemoryServices = saved;
    YMemoryServices.hook1();
    YMemoryServices.hook2();
}

TEST(YCallbackSlot, ResetDeletesOnlyOwnedHandlers)
{
    int deaths = 0;
    Counted borrowed(deaths);
    YCallbackSlot empty;
    empty.Reset();
    EXPECT_EQ(empty.mode, 0);

    YCallbackSlot plain(1, &borrowed);
    plain.Reset();
    EXPECT_EQ(plain.mode, 0);
    EXPECT_EQ(deaths, 0);

    YCallbackSlot owned(2, new Counted(deaths));
    owned.Reset();
    EXPECT_EQ(deaths, 1);
    owned.Reset();
    EXPECT_EQ(deaths, 1); // exactly once

    {
        YCallbackSlot scoped(2, new Counted(deaths));
        YCallbackSlot moved(std::move(scoped));
        EXPECT_EQ(scoped.mode, 0);
    }
    EXPECT_EQ(deaths, 2);
}

TEST(YCallbackSlot, ResetFourGoesFromTheLastToTheFirst)
{
    static std::vector<int> order;
    struct Tracked : YObject
    {
        explicit Tracked(int id) : id_(id) {}
        ~Tracked() override { order.push_back(id_); }
        int id_;
    };
    order.clear();
    YCallbackSlot slots[4];
    for (int i = 0; i < 4; ++i)
        slots[i].Set(i == 2 ? 1 : 2, new Tracked(i));
    YObject* kept = slots[2].handler;
    YCallbackSlot::ResetFour(slots);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 0}));
    for (const auto& slot : slots)
        EXPECT_EQ(slot.mode, 0);
    delete kept;
}

TEST(YTranslate, ReturnsTheTextUnchanged)
{
    EXPECT_EQ(YTranslate("Out of memory."), YString("Out of memory."));
    EXPECT_EQ(YTranslate(YString(u"\u00c9t\u00e9"), "Menu"), YString(u"\u00c9t\u00e9"));
}

TEST(YShowWarning, ShowsTheTextWithTheWarningIconAndDefaultCaption)
{
    YMessageBoxRecorder recorder;
    YShowWarning("Could not load required resources.");
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text, u"Could not load required resources.");
    EXPECT_EQ(recorder.boxes[0].caption, u"Error"); // the system's default caption
    EXPECT_EQ(recorder.boxes[0].type & 0xF0u, MB_ICONWARNING);
}
