// The documentation page of a window: its frame and include blocks, the sections and pictures
// of its controls, the images folder, "View in web browser" and the caption's hidden commands.
#include "shell/YDocumentationGenerator.h"

#include "core/YXmlItem.h"
#include "graphics/YBitmap.h"
#include "gui/controls/YCaptionButton.h"
#include "gui/controls/YCaptionPanel.h"
#include "gui/core/control/YControl.h"
#include "gui/core/events/YEvent.h"
#include "gui/core/window/YWindowSystemMSWindows.h"
#include "gui/core/window/YWindows.h"
#include "gui/lists/YFileDialog.h"
#include "gui/lists/YFileSelector.h"
#include "platform/win32/testing.h"
#include "support/YGuiTestKit.h"
#include "support/YModalAnswer.h"
#include "support/YScratchFolder.h"
#include "support/YSyntheticFont.h"
#include "system/YDocumentationIncludes.h"
#include "system/YFile.h"
#include "system/YMemoryStream.h"
#include "system/YModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The window layer's services of the test: its help window, and an error box that may not
// come up unless the test records it; the rest (the documentation step) is the start-up's.
class TestGuiServices final : public YGuiServicesStandIn
{
public:
    // Without a function set by the test the call goes on to the base class. The returned bool is
    // the window's answer: true asks for the page to be generated.
    bool RunHelpWindow(const YContentRef& content, YControl* owner, bool withGenerate) override
    {
        return runHelp ? runHelp(content, owner, withGenerate)
                       : YGuiServicesStandIn::RunHelpWindow(content, owner, withGenerate);
    }
    // Called without a check for emptiness, so a test may replace reportError but must not clear
    // it. The default turns an unexpected error into a test failure.
    void ReportError(const YString& message, YControl* owner) override { reportError(message, owner); }
    // Opens the base class's member to the test, which checks that the shell's own services were
    // installed before this object.
    YGuiServices* Previous() const { return previous; }

    std::function<bool(const YContentRef&, YControl*, bool)> runHelp;
    std::function<void(const YString&, YControl*)> reportError = [](const YString& message, YControl*) {
        ADD_FAILURE() << "error shown: " << message.ToStdString();
    };
};

// A control that describes its kind, as the standard controls do.
class Described : public YControl
{
public:
    // The kind is kept as a pointer and not copied, so it has to outlive the control; the tests
    // pass string literals.
    Described(YControl* parentControl, const char* controlName, const char* kind)
        : YControl(parentControl, YString::FromAnsiOrEmpty(controlName)), kindTitle(kind)
    {}
    void WriteHelp(YXmlItem* item) override
    {
        // The base class writes first, then the description of the kind is added to the same item.
        // The title decides which controls share one section: two controls titled "Dial" give a
        // single "Dial" section.
        YControl::WriteHelp(item);
        item->SetAttribute(YString("controlname"), YString::FromAnsiOrEmpty(kindTitle));
        // The inner tags are part of the text; on the page they come out as spans with the class
        // "control".
        item->SetAttribute(YString("control"), YString("Turns <control>round</control>."));
        item->AddSubItem(YString("controlitem"))->Text = YString("<control>Drag</control> it.");
    }
    const char* kindTitle;
};

// Lists one level, subfolders included by name but not entered. Through the error code a missing
// folder gives an empty set and no exception, so an empty result alone does not prove that the
// folder exists.
std::set<std::string> FilesIn(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.insert(entry.path().filename().string());
    return names;
}

// Width and height from a PNG's header.
std::pair<uint32_t, uint32_t> PngSize(const std::string& bytes)
{
    // Joins four bytes, highest first: 00 00 00 78 gives 120. Each byte goes through uint8_t
    // because a plain char may be signed, and 0x80 would otherwise widen to 0xFFFFFF80 and spoil
    // the upper bytes.
    auto word = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24 |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3]));
    };
    // A PNG has 8 signature bytes, then the first chunk's length and type in 4 bytes each, so
    // width and height lie at 16 and 20 and end at byte 24. Shorter or foreign data, such as that
    // of a missing picture, gives 0 x 0 and fails the comparison without reading past the end.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    return {word(16), word(20)};
}

// A 120 x 80 window "w" holding a panel with two knobs of one kind, one of them named like
// the panel's sibling, so that two controls share the path name "w_twin".
class YDocumentationGeneratorTest : public ::testing::Test
{
    static constexpr int32_t TypeWindow = YControl::TypeWindow;
    static constexpr int32_t kTypeKnob = 11;

protected:
    YDocumentationGeneratorTest() : root(scratch.Posix("root"))
    {
        module.Name = YString("Corvalen Demo");
        module.DocumentationFolder = YString("DocTest");
        // The exchange puts the test's module in place and hands back the former one, which the
        // destructor needs.
        previousModule = YTheModule.exchange(&module);
        window = new YControl(nullptr, YString("w"));
        window->InitializeWindow(nullptr, YString("W"), 1, {100, 100}, {120, 80}, 0);
        window->controlType = TypeWindow;
        window->SetHelpText(YString("<name>Demo window</name> holds <value>things</value>."));
        // The rectangle's right and bottom edges are inclusive: 0 to 119 is 120 pixels and 0 to 79
        // is 80, the size expected of the window's picture.
        window->visibleRect = {0, 0, 119, 79};
        window->contentRect = window->visibleRect;
        panel = new YControl(window, YString("panel"));
        panel->controlType = 3;
        panel->SetHelpText(YString("<name>Settings</name> of the demo."));
        YPlaceInWindow(panel, 10, 10, 60, 40);
        // Names are joined from the window downwards, so this control's picture is called
        // "w_panel_knob".
        knob = new Described(panel, "knob", "Dial");
        knob->controlType = kTypeKnob;
        knob->SetHelpText(YString("<name>Gain</name> sets the gain."));
        YPlaceInWindow(knob, 5, 5, 20, 20);
        twinA = new Described(window, "twin", "Dial");
        twinA->controlType = kTypeKnob;
        twinA->SetHelpText(YString("<name>First twin</name>."));
        YPlaceInWindow(twinA, 80, 10, 10, 10);
        // A plain control without a kind title, so it adds no section to the control
        // specification. At 6 x 6 against the 10 x 10 of the first twin, the size of a picture
        // tells which of the two it shows.
        twinB = new YControl(window, YString("twin"));
        twinB->SetHelpText(YString("<name>Second twin</name> <img icon=\"x\"> is here."));
        YPlaceInWindow(twinB, 80, 30, 6, 6);
    }
    ~YDocumentationGeneratorTest() override
    {
        // The other controls are not deleted here, because they were created as children of the
        // window. The window goes while the test's module is still in place; the former module is
        // put back afterwards.
        delete window;
        YTheModule.store(previousModule);
    }

    // Where the library's folders lie inside the test's root.
    std::string Documentations() const { return root + "/.config/Corvalen/Documentations"; }
    // The last folder is the module's DocumentationFolder. The D*.txt blocks are read from here,
    // the GENDOC_*.txt blocks from the folder above.
    std::string DocumentationTexts() const { return root + "/.config/Corvalen/Data/DocTest"; }
    std::string Page(const std::string& name) const { return scratch.Posix("out/" + name); }
    // Turns a POSIX path into the form the library takes: "/tmp/out/page.htm" becomes
    // "Z:/tmp/out/page.htm".
    static YString Windows(const std::string& posix) { return YString::FromAnsiOrEmpty(("Z:" + posix).c_str()); }

    // Makes the output folder first, since a page in a missing folder is an error, and returns the
    // page's text as read back from the disk.
    std::string Generate(YControl* control, const std::string& name = "page.htm")
    {
        std::filesystem::create_directories(scratch.Posix("out"));
        control->GenerateDocumentation(Windows(Page(name)));
        return YScratchFolder::ReadPath(Page(name));
    }

    // No error box may come up (it would wait for an answer); the start-up's services come
    // back at the end.
    TestGuiServices services;
    // The order of these members matters: root is built from scratch and dataRoot from root, and
    // destruction runs the other way, so the data root is released before its folder goes.
    YScratchFolder scratch;
    std::string root;
    YScopedDataRoot dataRoot{root};
    YSyntheticFont font;
    YGuiEnvironment gui;
    YModule module;
    YModule* previousModule = nullptr;
    YControl* window = nullptr;
    YControl* panel = nullptr;
    YControl* knob = nullptr;
    YControl* twinA = nullptr;
    YControl* twinB = nullptr;
};

TEST_F(YDocumentationGeneratorTest, ThePageLinksTheStylesheetWritesLineFeedsAndTakesTheIncludeBlocks)
{
    YScratchFolder::WritePath(DocumentationTexts() + "/DTAGS.txt", "<meta name=\"tags\" />");
    YScratchFolder::WritePath(DocumentationTexts() + "/DBEGIN.txt", "<!-- begin -->");
    YScratchFolder::WritePath(DocumentationTexts() + "/DBEGINMAIN.txt", "<!-- main -->");
    YScratchFolder::WritePath(DocumentationTexts() + "/DEND.txt", "<!-- end -->");
    YScratchFolder::WritePath(Documentations() + "/GENDOC_INTRO.txt", "[intro]\n");
    YScratchFolder::WritePath(Documentations() + "/GENDOC_EXTRA.txt", "[extra]\n");
    YScratchFolder::WritePath(Documentations() + "/GENDOC_3.txt", "[three]\n");
    YScratchFolder::WritePath(Documentations() + "/GENDOC_OUTRO.txt", "[outro]\n");
    // The entry names another folder than the one the block was written to, yet "[extra]" is
    // expected on the page: the file name counts, and the block is taken from the documentation
    // folder.
    YDocumentationIncludeFiles->Add(YString("C:/GENDOC_EXTRA.txt"));

    const std::string page = Generate(window);
    // The list outlives this test, so the added entry, the last one, is removed before any
    // assertion can leave the function.
    YDocumentationIncludeFiles->RemoveAt(YDocumentationIncludeFiles->GetCount() - 1);

    const std::string head = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
                             "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>"
                             "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
                             "<head>\n<title>Corvalen Demo</title>\n<meta name=\"tags\" />\n"
                             "<link rel=\"stylesheet\" href=\"styles.css\" type=\"text/css\" />\n"
                             "</head>\n<body>\n[intro]\n<!-- begin -->\n";
    // Comparing the whole beginning fixes the order as well: the tags block inside the head, then
    // the intro block before the begin block.
    EXPECT_EQ(page.substr(0, head.size()), head);
    EXPECT_EQ(page.find('\r'), std::string::npos);
    EXPECT_EQ(page.find("<!-- main -->"), std::string::npos); // not the plug-in's editor
    const std::string tail = "[three]\n\n\n\n\n<br /><h1>Control specification</h1><br />\n\n<p>Here we will";
    const size_t extra = page.find("[extra]\n");
    const size_t specification = page.find(tail);
    ASSERT_NE(extra, std::string::npos);
    ASSERT_NE(specification, std::string::npos);
    EXPECT_LT(extra, specification);
    const std::string end = "</ul>\n\n\n<!-- end -->\n[outro]\n</body>\n";
    // Needed before the subtraction below: for a page shorter than the expected end the unsigned
    // difference would wrap, and substr would throw.
    ASSERT_GE(page.size(), end.size());
    EXPECT_EQ(page.substr(page.size() - end.size()), end);

    // The window's own section, the panel's with its large picture, a knob's small heading.
    EXPECT_NE(page.find("\n\n<h1>Demo window</h1>\n<img src=\"images/w.png\" align=\"center\" />\n\n<p>\n"
                        "<span class=\"name\">Demo window</span> holds <span class=\"value\">things</span>.\n</p>"),
              std::string::npos);
    EXPECT_NE(page.find("\n\n<h2>Settings</h2>\n<img src=\"images/w_panel.png\" align=\"center\" />\n"),
              std::string::npos);
    EXPECT_NE(page.find("\n\n<h3><img src=\"images/w_panel_knob.png\" />\nGain</h3>\n<p>\n"), std::string::npos);
    // An icon in the title becomes the picture, one in the text reads "the"; a small panel
    // gets the small heading.
    twinB->SetHelpText(YString("<name><img icon=\"x\"> Twin</name> <img icon=\"y\"> is here."));
    // Written beside the first page under another name; the text of the first page is still used
    // for the checks that follow.
    const std::string second = Generate(window, "second.htm");
    EXPECT_NE(second.find("\n\n<h3><img src=\"images/w_twin0.png\" /> Twin</h3>\n<p>\n"
                          "<span class=\"name\">the Twin</span> the is here.\n</p>"),
              std::string::npos)
        << second;

    // One section per kind, with the picture of the first control of that kind in tree order.
    const std::string kind = "<h2>Dial</h2>\n\n<img src=\"images/controls/w_panel_knob.png\" align=\"center\" />\n\n"
                             "<div class=\"controltypeinfo\">Turns <span class=\"control\">round</span>.</div>\n\n"
                             "<ul><li><span class=\"control\">Drag</span> it.</li>\n</ul>\n\n\n";
    EXPECT_NE(page.find(kind), std::string::npos);
    // The first and the last occurrence are the same, so the heading stands on the page once
    // although two controls are of the kind "Dial".
    EXPECT_EQ(page.find("<h2>Dial</h2>"), page.rfind("<h2>Dial</h2>"));
    EXPECT_EQ(FilesIn(scratch.Posix("out/images/controls")), (std::set<std::string>{"w_panel_knob.png"}));
}

TEST_F(YDocumentationGeneratorTest, ThePluginEditorGetsTheMainBlockAndADialogNoControlSpecification)
{
    YScratchFolder::WritePath(DocumentationTexts() + "/DBEGIN.txt", "<!-- begin -->");
    YScratchFolder::WritePath(DocumentationTexts() + "/DBEGINMAIN.txt", "<!-- main -->");
    // As the main editor the window gets the main block right after the begin block, and its
    // heading is the module's name in place of the name in its help text.
    window->mainEditor = 1;
    const std::string editor = Generate(window);
    EXPECT_NE(editor.find("<!-- begin -->\n<!-- main -->\n"), std::string::npos);
    EXPECT_NE(editor.find("<h1>Corvalen Demo</h1>"), std::string::npos);
    EXPECT_NE(editor.find("<h1>Control specification</h1>"), std::string::npos);

    window->mainEditor = 0;
    YControl owner(nullptr, YString("owner"));
    // An owner makes the window count as a dialog. The pointer is taken back before the checks,
    // because the owner is a local object while the window lives until the fixture's destructor.
    window->owner = &owner;
    const std::string dialog = Generate(window, "dialog.htm");
    window->owner = nullptr;
    EXPECT_EQ(dialog.find("Control specification"), std::string::npos);
    EXPECT_EQ(dialog.find("<h2>Dial</h2>"), std::string::npos);
    // "</body>\n" has 8 characters. With no outro block written, nothing may follow it.
    EXPECT_EQ(dialog.substr(dialog.size() - 8), "</body>\n");
}

TEST_F(YDocumentationGeneratorTest, SamePathNamesAreNumberedAndASecondPageStartsFromAnEmptyImagesFolder)
{
    Generate(window);
    const std::set<std::string> first = FilesIn(scratch.Posix("out/images"));
    EXPECT_TRUE(first.count("w_twin.png"));
    // The first control of a path name gets it bare and the second gets a 0 behind it, so two
    // twins must not produce a "w_twin1".
    EXPECT_TRUE(first.count("w_twin0.png"));
    EXPECT_FALSE(first.count("w_twin1.png"));
    EXPECT_EQ(PngSize(scratch.Read("out/images/w_twin.png")), std::make_pair(10u, 10u));
    EXPECT_EQ(PngSize(scratch.Read("out/images/w_twin0.png")), std::make_pair(6u, 6u));
    EXPECT_EQ(PngSize(scratch.Read("out/images/w.png")), std::make_pair(120u, 80u));

    // This stray file lies in a folder that the first page made itself. The second page must clear
    // it out and then arrive at the same names; without clearing, the twins would move on to
    // higher numbers.
    scratch.Write("out/images/left-over.png", "x");
    Generate(window, "again.htm");
    EXPECT_EQ(FilesIn(scratch.Posix("out/images")), first);
}

TEST_F(YDocumentationGeneratorTest, AnImagesFolderTheGeneratorDidNotMakeKeepsItsFiles)
{
    // These files are there before the first page, so the folder is not the generator's own and
    // nothing in it may be deleted or overwritten.
    scratch.Write("out/images/holiday.png", "mine");
    scratch.Write("out/images/w_twin.png", "also mine");
    scratch.Write("out/images/notes/list.txt", "keep");
    const std::string page = Generate(window);
    EXPECT_EQ(scratch.Read("out/images/holiday.png"), "mine");
    EXPECT_EQ(scratch.Read("out/images/w_twin.png"), "also mine");
    EXPECT_EQ(scratch.Read("out/images/notes/list.txt"), "keep");
    // The pictures go in beside them under numbered names.
    EXPECT_EQ(PngSize(scratch.Read("out/images/w_twin0.png")), std::make_pair(10u, 10u));
    EXPECT_EQ(PngSize(scratch.Read("out/images/w_twin1.png")), std::make_pair(6u, 6u));
    // The page has to link the shifted name: "w_twin.png" was taken, so the first twin became
    // "w_twin0.png" and the second "w_twin1.png".
    EXPECT_NE(page.find("images/w_twin0.png"), std::string::npos);
    // The marker must not be left in a folder that holds somebody else's files.
    EXPECT_FALSE(scratch.Exists("out/images/" + std::string(YDocumentationImagesMarker)));
}

TEST_F(YDocumentationGeneratorTest, LongPathsAreCutAndFailuresAreReportedKeepingWhatWasWritten)
{
    const std::string longName(80, 'k');
    YControl* deep = new YControl(panel, YString::FromAnsiOrEmpty(longName.c_str()));
    deep->SetHelpText(YString("<name>Deep</name>."));
    YPlaceInWindow(deep, 30, 5, 9, 9);
    Generate(window);
    // "w_panel_" has 8 characters, and with 56 of the 80 letters the name reaches 64, where it is
    // cut before the extension is added.
    EXPECT_TRUE(scratch.Exists("out/images/w_panel_" + longName.substr(0, 56) + ".png"));

    // A page that cannot be created: an error over the control, nothing thrown.
    static std::vector<std::pair<std::string, YControl*>> errors;
    // The list is static and keeps its contents when the test is repeated in one process, so it is
    // emptied first.
    errors.clear();
    services.reportError = [](const YString& message, YControl* owner) {
        errors.emplace_back(message.ToStdString(), owner);
    };
    // Neither folder of this path exists. The generator does not create them: it reports one error
    // with the window as owner and leaves no page behind.
    window->GenerateDocumentation(Windows(scratch.Posix("missing/folder/page.htm")));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(errors[0].first.empty());
    EXPECT_EQ(errors[0].second, window);
    EXPECT_FALSE(scratch.Exists("missing/folder/page.htm"));

    // A picture that cannot be saved stops the page where it is; what was written stays.
    scratch.Write("stopped/images", "a file, not a folder");
    window->GenerateDocumentation(Windows(scratch.Posix("stopped/page.htm")));
    // The count runs on from the first failure, so 2 means one more report and not one for each
    // picture.
    EXPECT_EQ(errors.size(), 2u);
    const std::string stopped = scratch.Read("stopped/page.htm");
    EXPECT_EQ(stopped.rfind("<!DOCTYPE HTML", 0), 0u);
    EXPECT_NE(stopped.find("<body>\n"), std::string::npos);
    // The missing end shows that writing stopped and was not completed without pictures.
    EXPECT_EQ(stopped.find("</body>"), std::string::npos);
    EXPECT_EQ(scratch.Read("stopped/images"), "a file, not a folder");
}

TEST_F(YDocumentationGeneratorTest, AnEmptyWindowImageGivesEmptyPictureNames)
{
    YMemoryStream page;
    YBitmap empty;
    YDocumentationKinds kinds;
    std::filesystem::create_directories(scratch.Posix("out/images"));
    // Called directly, without the page frame, so that an empty bitmap can be passed in as the
    // window's image. Every picture cut from it is empty too; its name stays empty and the links
    // end at "images/".
    window->WriteDocumentation(page, &empty, Windows(scratch.Posix("out/images")), kinds);
    YString text;
    page.ReadAllText(text, true);
    const std::string written = text.ToStdString();
    EXPECT_NE(written.find("<h1>Demo window</h1>\n<img src=\"images/\" align=\"center\" />"), std::string::npos);
    EXPECT_NE(written.find("<h3><img src=\"images/\" />\nGain</h3>"), std::string::npos);
    // The low five bits of the hash choose one of 32 buckets. "Dial" is the one kind in this
    // window, so it is the first entry of its bucket; the search gives -1 when the text is not
    // found.
    EXPECT_NE(kinds.GetBucket(YString("Dial").HashNoCase() & 31)[0].second.FindNoCase(
                  YString("<img src=\"images/controls/\" align=\"center\" />")),
              -1);
    EXPECT_TRUE(FilesIn(scratch.Posix("out/images/controls")).empty());
    // An empty listing of "controls" would also come from a missing folder; this line proves that
    // the folder was made and that no picture was saved beside it.
    EXPECT_EQ(FilesIn(scratch.Posix("out/images")), (std::set<std::string>{"controls"}));
}

TEST_F(YDocumentationGeneratorTest, CaptionButtonsWithANamedHelpTextGetTheirOwnSection)
{
    gui.style->font = &font;
    // The buttons belong to the panel's caption, so the panel is given one before they are added.
    panel->captionType = 1;
    // This button has no content, so there is nothing to draw for it: its section appears, but
    // with an empty picture name.
    auto* presets = new YCaptionButton(YString("presets"), YContentRef(), false);
    presets->helpText = YString("<name>Presets button</name> shows the presets.");
    // The panel takes over the button made with new; the test does not delete it.
    panel->AddLinkedParameter(presets);
    // A style without caption buttons of its own: the button's content is drawn instead.
    auto* drawn = new YCaptionButton(YString("drawn"), YContentRef(YString("P"), 24), false);
    drawn->helpText = YString("<name>Drawn button</name> has a caption.");
    panel->AddLinkedParameter(drawn);
    // Its help text has no name tag and therefore nothing to use as a heading, so it must be left
    // out of the page.
    auto* unnamed = new YCaptionButton(YString("plain"), YContentRef(), false);
    unnamed->helpText = YString("Has no name.");
    panel->AddLinkedParameter(unnamed);
    const std::string page = Generate(window);
    EXPECT_NE(page.find("\n\n<h3><img src=\"images/\" />\nPresets button</h3>\n<p>\n"
                        "<span class=\"name\">Presets button</span> shows the presets.\n</p>"),
              std::string::npos);
    EXPECT_EQ(page.find("Has no name."), std::string::npos);
    const size_t drawnAt = page.find("<h3><img src=\"images/w_panel_drawn.png\" />\nDrawn button</h3>");
    EXPECT_NE(drawnAt, std::string::npos) << page;
    // PngSize gives 0 for a missing or damaged file, so any width above 0 proves that a real
    // picture was saved.
    EXPECT_GT(PngSize(scratch.Read("out/images/w_panel_drawn.png")).first, 0u);
}

// The page declares ISO-8859-1: text past ASCII is written as character references, so a
// browser shows it as it was, whatever the declaration.
TEST_F(YDocumentationGeneratorTest, TextPastAsciiIsWrittenAsCharacterReferences)
{
    // The references carry the decimal code points: U+00F6 is 246, U+00DF is 223 and U+20AC is
    // 8364. U+1F3B5 takes two UTF-16 units, D83C and DFB5, which must be joined into the single
    // number 127925 and not written as two references.
    knob->SetHelpText(YString(u"<name>Gr\u00f6\u00dfe</name> \u20ac 1 \U0001F3B5"));
    const std::string page = Generate(window);
    EXPECT_NE(page.find("Gr&#246;&#223;e</span> &#8364; 1 &#127925;"), std::string::npos) << page;
    // The cast matters where char is signed: a byte of 0xF6 would be negative there and pass as
    // smaller than 0x80.
    EXPECT_TRUE(std::all_of(page.begin(), page.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

// Catches requests to start a program while it lives: the hook records them and starts nothing.
// The hook holds this object's address, so the object must stay where it is, and the destructor
// removes the hook before the list goes.
struct Launches
{
    std::vector<Win32Testing::LaunchRequest> requests;
    Launches()
    {
        Win32Testing::SetLaunchHook([this](const Win32Testing::LaunchRequest& r) {
            requests.push_back(r);
            return 0;
        });
    }
    ~Launches() { Win32Testing::SetLaunchHook(nullptr); }
};

TEST_F(YDocumentationGeneratorTest, ViewInWebBrowserWritesThePageAndOpensItAsAFileLink)
{
    // The page's folder and file name drop the leading "Corvalen " and become "Demo Editor", while
    // the picture keeps the full control name.
    window->name = YString("Corvalen Demo Editor");
    // Answers as if the user had chosen the web page, but on condition that the help window was
    // opened with that choice; otherwise the answer is false and no page would follow.
    services.runHelp = [](const YContentRef&, YControl*, bool withGenerate) { return withGenerate; };
    // The start-up's documentation step is the shell's.
    EXPECT_EQ(services.Previous(), &YShellGuiServices::Get());
    Launches launches;
    gui.windows->ShowHelp(0, window);

    const std::string page = Documentations() + "/Demo Editor/Demo Editor_documentation.htm";
    EXPECT_NE(YScratchFolder::ReadPath(page).find("<h1>Demo window</h1>"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(Documentations() + "/Demo Editor/images/Corvalen Demo Editor.png"));
    ASSERT_EQ(launches.requests.size(), 1u);
    // The page's path begins with a slash, so the link starts with three of them.
    std::string link = "file://" + page;
    size_t at = 0;
    // Each blank becomes "%20". The search goes on from the replaced place, which no longer holds
    // a blank, so the loop ends after the last one.
    while ((at = link.find(' ', at)) != std::string::npos)
        link.replace(at, 1, "%20");
    EXPECT_EQ(launches.requests[0].arguments, (std::vector<std::string>{"xdg-open", link}));
}

TEST_F(YDocumentationGeneratorTest, TheHiddenCommandsNeedCtrlAltAndShift)
{
    // Static because the replacement functions below capture nothing. They keep their values when
    // the test is repeated, so both are set anew.
    static std::vector<std::string> starts;
    static std::string chosen;
    starts.clear();
    chosen = Page("chosen.htm");
    // Stores the current chooser before it is replaced and puts it back on every way out, also
    // when an assertion leaves the test early.
    struct RestoreChooser
    {
        YDocumentationFileChooser previous = YTheDocumentationFileChooser();
        ~RestoreChooser() { YTheDocumentationFileChooser() = previous; }
    } restore;
    // Stands in for the file dialog: it notes the start folder, names the page in Windows form and
    // answers true, as a confirmed dialog would.
    YTheDocumentationFileChooser() = [](YControl*, const YString& start, YString& path) {
        starts.push_back(start.ToStdString());
        path = Windows(chosen);
        return true;
    };
    static int helpRuns = 0;
    helpRuns = 0;
    services.runHelp = [](const YContentRef&, YControl*, bool) {
        ++helpRuns;
        return false;
    };
    std::filesystem::create_directories(scratch.Posix("out"));

    // Without all three modifiers: help and nothing else. The caption reaches the commands
    // through the start-up's services.
    gui.TestSystem()->inputState = YModifierCtrl | YModifierAlt;
    ASSERT_NE(YControlServices::Get(), nullptr);
    YControlServices::Get()->OnCaptionHelpClick(window);
    YControlServices::Get()->OnCaptionHelpRightClick(window);
    EXPECT_EQ(helpRuns, 1);
    EXPECT_TRUE(starts.empty());
    EXPECT_FALSE(std::filesystem::exists(Documentations() + "/Demo00.png"));

    gui.TestSystem()->inputState = YModifierCtrl | YModifierAlt | YModifierShift;
    OnCaptionHelpClick(window);
    // Still 1: with all three modifiers the click goes to the documentation command in place of
    // the help window.
    EXPECT_EQ(helpRuns, 1);
    EXPECT_EQ(starts, (std::vector<std::string>{"Z:" + Documentations()}));
    EXPECT_NE(YScratchFolder::ReadPath(chosen).find("<h1>Demo window</h1>"), std::string::npos);

    // The picture command numbers the window's pictures in the documentation folder.
    OnCaptionHelpRightClick(window);
    // The second call must not overwrite the first picture, so the number goes from 00 to 01.
    OnCaptionHelpRightClick(window);
    EXPECT_EQ(PngSize(YScratchFolder::ReadPath(Documentations() + "/Demo00.png")), std::make_pair(120u, 80u));
    EXPECT_EQ(PngSize(YScratchFolder::ReadPath(Documentations() + "/Demo01.png")), std::make_pair(120u, 80u));
    // A cursor forced while the commands work must be released again at their end.
    EXPECT_EQ(gui.windows->forcedCursor, -1);
}

TEST(YDocumentationDialogTest, TheHiddenDialogAsksForAnHtmPageStartingInTheGivenFolder)
{
    YScratchFolder scratch;
    YScopedDataRoot dataRoot(scratch.Posix("root"));
    YSyntheticFont font;
    // The real dialog is wanted here, so the environment is built with the Windows window system
    // and the file chooser is left as it is.
    YGuiEnvironment gui{new YWindowSystemMSWindows};
    gui.style->font = &font;
    std::filesystem::create_directories(scratch.Posix("docs"));
    std::string name;
    std::string caption;
    std::string folder;
    bool save = false;
    YString filter;
    // The step runs while the dialog is open. What the checks need is copied into local variables,
    // because the dialog is closed by the time the chooser returns.
    YModalAnswer answer({[&](YControl* foreground) {
        auto* dialog = dynamic_cast<YFileDialog*>(foreground);
        ASSERT_NE(dialog, nullptr);
        name = dialog->GetName().ToStdString();
        caption = dialog->caption.ToStdString();
        save = dialog->IsSaveDialog();
        filter = dialog->GetFilterText(0);
        folder = dialog->selector->GetPathText().ToStdString();
        // Closing with 2 is not a confirmation, so the chooser has to return false.
        dialog->Close(2);
    }});
    YString path;
    EXPECT_FALSE(YTheDocumentationFileChooser()(nullptr, YString::FromAnsiOrEmpty(scratch.Windows("docs").c_str()),
                                                path));
    // Proves that the dialog did come up; without it the chooser could have returned false without
    // asking.
    EXPECT_EQ(answer.StepsTaken(), 1u);
    EXPECT_EQ(name, "generatedocumentation");
    EXPECT_EQ(caption, "Generate documentation");
    EXPECT_TRUE(save);
    EXPECT_EQ(filter.FindNoCase(YString("HTM files")), 0);
    EXPECT_NE(folder.find("docs"), std::string::npos) << folder;
}

TEST(YDocumentationKindsTest, EachTitleOnceInItsBucketInTitleOrder)
{
    YDocumentationKinds kinds;
    // Seven titles with "Knob" twice, so a total of 6 shows that the repeated one was not added
    // again.
    for (const char* title : {"Knob", "Edit", "Tracker", "Knob", "Combo-edit", "Zoomer", "Tab-set"})
        kinds.Insert(YString::FromAnsiOrEmpty(title), YString::FromAnsiOrEmpty(title) + YString(" section"));
    int32_t total = 0;
    for (int32_t i = 0; i < YDocumentationKinds::BucketCount; ++i) {
        const auto& bucket = kinds.GetBucket(i);
        total += static_cast<int32_t>(bucket.size());
        for (size_t k = 0; k < bucket.size(); ++k) {
            // An entry's bucket is given by the low five bits of its hash, which ignores case. A
            // lookup goes to that one bucket, so an entry in another would not be found.
            EXPECT_EQ(bucket[k].first.HashNoCase() & 31, i);
            if (k > 0) {
                // Strictly smaller than the next one: this checks the order and also rules out
                // equal neighbours.
                EXPECT_LT(YString::CompareRegion(bucket[k - 1].first, 0, bucket[k].first, 0, YString::WholeString), 0);
            }
        }
    }
    EXPECT_EQ(total, 6);
    EXPECT_TRUE(kinds.Contains(YString("Knob")));
    EXPECT_FALSE(kinds.Contains(YString("Splitter")));
}

} // namespace
