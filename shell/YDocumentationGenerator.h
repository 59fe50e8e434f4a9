#pragma once
// The documentation generator: an HTML page of a control's help with pictures cut out of its
// window's image, the hidden commands of a caption's "Help" button and the help window's
// "View in web browser".
#include "core/YString.h"
#include "gui/controls/YControlServices.h"

#include <utility>
#include <vector>

class YBitmap;
class YControl;
class YStream;

// The kinds of standard controls met while documenting a window, each once: 32 buckets by the
// low five bits of the title's case-free hash, each kept in title order.
class YDocumentationKinds
{
public:
    static constexpr int32_t BucketCount = 32;
    using Entry = std::pair<YString, YString>;

    bool Contains(const YString& title) const;
    // Nothing when the title is there already.
    void Insert(const YString& title, const YString& section);
    const std::vector<Entry>& GetBucket(int32_t index) const { return buckets_[index]; }

private:
    static int32_t BucketOf(const YString& title);
    std::vector<Entry> buckets_[BucketCount];
};

// The marker file that tells an "images" folder the generator made (and may delete) from one
// of the user's.
extern const char* const YDocumentationImagesMarker;

// The folder "Documentations" beside the module's data folder.
YString YDocumentationFolder();
// A path of the form "C:/name" names the file "name" in the documentation folder; any other
// path stays as it is.
YString YResolveDocumentationPath(const YString& path);
// Copies the file's bytes into the page unchanged; nothing when there is no such file.
void IncludeDocumentationFile(const YString& path, YStream& page);

// The page of the control from its window's image, pictures into the images folder (which
// must exist); YControl::GenerateDocumentation runs it on a new file and reports failures.
void YWriteDocumentationPage(YControl* control, YStream& page, YBitmap* windowImage, const YString& imagesFolder);

// The "Help" caption button: a left click shows the help, with Ctrl, Alt and Shift held it asks
// for a page to generate; a right click with all three saves a picture of the window.
void OnCaptionHelpClick(YControl* control);
void OnCaptionHelpRightClick(YControl* control);
// "View in web browser": writes Documentations/Name/Name_documentation.htm and opens it.
void YShowDocumentationInBrowser(YControl* helped);

// The hidden "Generate documentation" dialog: true with the chosen page path. Tests replace it.
using YDocumentationFileChooser = bool (*)(YControl* owner, const YString& startFolder, YString& path);
YDocumentationFileChooser& YTheDocumentationFileChooser();

// The window layer's services of the shell: the controls' ones, with "View in web browser"
// generating the documentation (YShowDocumentationInBrowser).
class YShellGuiServices final : public YControlsGuiServices
{
public:
    void ShowDocumentation(YControl* helped) override;
    static YShellGuiServices& Get();
};
