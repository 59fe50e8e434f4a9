/*
 * Builds the help document for a control and shows it, and also converts help markup to HTML. The
 * control and, where it defers to them, its parents write their texts into one XML item; the texts
 * of linked objects and children are added, and the result is laid out in up to two parts, the
 * meaning and the general usage. Showing it may lead on to the documentation, depending on the
 * answer of the help window.
 */
#include "gui/core/control/YHelp.h"

#include "core/YContentData.h"
#include "core/YObject.h"
#include "core/YTranslate.h"
#include "core/YXmlItem.h"
#include "gui/core/control/YControl.h"
#include "gui/core/window/YWindows.h"

namespace {

// Stands before each entry, the first one included.
const char* const kSeparator = "<justify><s/></justify>";

// The apology is a single centred line, as a button caption is.
constexpr uint8_t kApologyTextFlags = 24;

// One step of the conversion: the tag to look for and the text that takes its place.
struct HtmlReplacement
{
    const char* stml;
    const char* html;
};

// Applied one after another; no HTML text contains an STML tag of a later entry.
constexpr HtmlReplacement kHtmlReplacements[] = {
    {"<name>", "<span class=\"name\">"},
    {"</name>", "</span>"},
    {"<shortcut>", "<span class=\"shortcut\">"},
    {"</shortcut>", "</span>"},
    {"<shortcutnop>", "<span class=\"shortcutnop\">"},
    {"</shortcutnop>", "</span>"},
    {"<control>", "<span class=\"control\">"},
    {"</control>", "</span>"},
    {"<value>", "<span class=\"value\">"},
    {"</value>", "</span>"},
    {"<range>", "<span class=\"range\">"},
    {"</range>", "</span>"},
    {"<reference>", "<span class=\"reference\">"},
    {"</reference>", "</span>"},
    {"<symbol>", "<span class=\"symbol\">"},
    {"</symbol>", "</span>"},
    {"<example>", "<span class=\"example\">"},
    {"</example>", "</span>"},
    {"<cred>", "<span class=\"cred\">"},
    {"</cred>", "</span>"},
    {"<cblue>", "<span class=\"cblue\">"},
    {"</cblue>", "</span>"},
    {"<cgreen>", "<span class=\"cgreen\">"},
    {"</cgreen>", "</span>"},
    {"<p>", "<br />"},
    {"</p>", ""},
    {"<l1>", "<h2>"},
    {"</l1>", "</h2>"},
    {"<l2>", "<h1>"},
    {"</l2>", "</h1>"},
    {"<l3>", "<h1>"},
    {"</l3>", "</h1>"},
};

void AppendEntry(YString& text, const YString& entry)
{
    text.Append(kSeparator);
    text += entry;
}

void AppendHeading(YString& text, const char* heading)
{
    text.Append("<center invert=1 singleline=1><l2>");
    // Only the heading text is translated; the markup around it stays outside the translation.
    text += YTranslate(YString::BorrowStatic(heading));
    text.Append("</l2></center>");
}

} // namespace

const char* const YHelpTagSets = "<tagset name=\"name\"><b><cred></tagset>"
                                 "<tagset name=\"shortcut\"><p><cgreen></tagset>"
                                 "<tagset name=\"shortcutnop\"><cgreen></tagset>"
                                 "<tagset name=\"control\"><cgreen></tagset>"
                                 "<tagset name=\"value\"><cgreen></tagset>"
                                 "<tagset name=\"reference\"><cred><i></tagset>"
                                 "<tagset name=\"symbol\"><cgreen></tagset>"
                                 "<tagset name=\"example\"><i></tagset>"
                                 "<tagset name=\"range\"><cgreen></tagset>";

void ConvertHelpToHtml(YString& text)
{
    // Tags are matched whole, without regard to case: <P> becomes a line break, while <p/> or a
    // tag with attributes does not match and stays.
    for (const HtmlReplacement& replacement : kHtmlReplacements)
        text.ReplaceAllNoCase(YString::BorrowStatic(replacement.stml), YString::BorrowStatic(replacement.html));
}

// The item must not be null; YWriteHelpKind tests this before it calls. Each call appends, so
// repeated calls add to the usage lines.
void YAddHelpLines(YXmlItem* item, std::initializer_list<const char*> lines)
{
    for (const char* line : lines)
        item->AddSubItem(YString::BorrowStatic("controlitem"))->Text = YTranslate(YString::BorrowStatic(line));
}

void YWriteHelpKind(YXmlItem* item, const char* title, const char* description,
                    std::initializer_list<const char*> lines)
{
    if (item == nullptr)
        return;
    item->SetAttribute(YString::BorrowStatic("controlname"), YTranslate(YString::BorrowStatic(title)));
    item->SetAttribute(YString::BorrowStatic("control"), YTranslate(YString::BorrowStatic(description)));
    YAddHelpLines(item, lines);
}

// Gathers the texts of the control's enabled links and visible children, each behind a separator.
// The control's own text is not included, as ComposeHelp adds that itself. With collectsHelp off
// the result is empty, whatever the children hold.
YString YWindows::CollectHelpText(YControl* control)
{
    YString text;
    if (control == nullptr || !control->collectsHelp)
        return text;
    // Two passes over the same links put the caption buttons ahead of all other links and keep the
    // order within each group.
    for (const bool captionButtons : {true, false})
        for (const YControlLink* link : control->linkedObjects)
            if (link->IsCaptionButton() == captionButtons && link->IsEnabled()) {
                const YString description = control->GetLinkedDescription(link);
                if (!description.IsEmpty())
                    AppendEntry(text, description);
            }
    const YString info = YString::BorrowStatic("info");
    for (YControl* child : control->children) {
        if (!child->visible || !child->takesPartInHelp)
            continue;
        // A group is replaced by what it contains: its links and children are collected, but its
        // own WriteHelp is not called.
        if (child->helpGroup) {
            text += CollectHelpText(child);
            continue;
        }
        // A new item for each child keeps one child's text from showing up under the next. Only
        // "info" is read from it, so usage lines written by a child do not appear here.
        YXmlItem help{YString()};
        child->WriteHelp(&help);
        if (help.HasAttribute(info))
            AppendEntry(text, help.GetAttribute(info));
    }
    return text;
}

// Answers whether there is anything to show, and sets helped to the control at which the climb
// ended. For a control without help, text still holds the tag sets, so callers must go by the
// result and not by an empty text. A null control gives an empty text and a null helped.
bool YWindows::ComposeHelp(YControl* control, YString& text, YControl*& helped)
{
    text = YString();
    helped = control;
    if (control == nullptr)
        return false;
    YXmlItem help{YString()};
    // All controls on the way write into the same item, the asked one first. Usage lines therefore
    // add up from the inside out, while a title or description set through YWriteHelpKind by a
    // parent replaces that of its child.
    while (!helped->IsTopWindow() && helped->usesParentHelp && helped->parent != nullptr) {
        helped->WriteHelp(&help);
        helped = helped->parent;
    }
    helped->WriteHelp(&help);

    const YString children = CollectHelpText(helped);
    const YString info = YString::BorrowStatic("info");
    const YString kind = YString::BorrowStatic("control");
    const YString usageItem = YString::BorrowStatic("controlitem");
    YString body;
    bool content = false;
    if (help.HasAttribute(info) || !children.IsEmpty()) {
        content = true;
        if (help.HasAttribute(info))
            AppendEntry(body, help.GetAttribute(info));
        body += children;
        // The hint about F1 makes sense only when there are other parts to point at, so the
        // control's own text alone does not bring it up.
        if (!children.IsEmpty()) {
            body.Append("<p/><p><i><cgreen>");
            body += YTranslate(YString::BorrowStatic(
                "Move mouse cursor on a control and press F1 to get detailed info about it. If the F1 key is "
                "captured by another application, try using Ctrl+F1, Shift+F1 or another combination."));
            body.Append("</cgreen></i></p>");
        }
    }
    // Either a description or a single usage line is enough to open the usage part.
    bool hasUsage = help.HasAttribute(kind);
    for (int32_t i = 0; i < help.GetSubItemCount() && !hasUsage; ++i)
        hasUsage = help.GetSubItemAt(i)->Name == usageItem;
    if (hasUsage) {
        // The first heading is put in front only now, when it is known that a usage part follows.
        // A document with just one of the two parts has no "Control meaning" heading.
        if (!body.IsEmpty()) {
            YString meaning;
            AppendHeading(meaning, "Control meaning");
            body.Insert(0, meaning);
        }
        // Here content still tells whether a first part exists, so the gap must be decided before
        // the flag is set below.
        if (content)
            body.Append("<p/>");
        content = true;
        AppendHeading(body, "General control usage");
        body.Append("<tr><td><justify></justify>");
        if (help.HasAttribute(kind))
            body += help.GetAttribute(kind);
        for (int32_t i = 0; i < help.GetSubItemCount(); ++i) {
            const YXmlItem* item = help.GetSubItemAt(i);
            // Sub-items with other names are passed over, as in the test for hasUsage.
            if (item->Name != usageItem)
                continue;
            body.Append("<li>");
            body += item->Text;
            body.Append("</li>");
        }
        body.Append("</td></tr>");
    }
    text = YString::BorrowStatic(YHelpTagSets);
    text += body;
    return content;
}

void YWindows::ShowHelp(int32_t kind, YControl* control)
{
    YString text;
    YControl* helped = nullptr;
    const bool content = ComposeHelp(control, text, helped);
    YGuiServices* services = YGuiServices::Get();
    // A null control ends here as well, since ComposeHelp then leaves helped null.
    if (helped == nullptr || services == nullptr)
        return;
    YControl* owner = helped->topWindow;
    if (content) {
        YContentRef shown = YContentRef::MakeNew();
        shown->SetSTML(text);
        // The documentation opens only if the help window answers true, and it opens for helped,
        // which can be a parent of the control asked about.
        if (!services->RunHelpWindow(shown, owner, true))
            return;
        try {
            services->ShowDocumentation(helped);
        } catch (const YException& failure) {
            // A YException from opening the documentation is reported to the user and does not
            // leave this method.
            services->ReportError(failure.GetMessage(), helped);
        }
    } else if (kind == 1) {
        // Only kind 1 gets an answer when there is no help; for other kinds nothing is shown.
        const YContentRef apology(YTranslate(YString::BorrowStatic("Sorry, no help is defined for this control.")),
                                  kApologyTextFlags);
        services->RunHelpWindow(apology, owner, false);
    }
}
