#include "gui/styles/YStyleFiles.h"

#include "core/YObject.h"
#include "core/YPath.h"
#include "core/YStringList.h"
#include "core/YTranslate.h"
#include "system/YFile.h"

namespace {

const YString kExtension("yrf");
const YString kDefaultStyle("Default");

YString StylePath(const YString& folder, const YString& name)
{
    return YPath::CombineRelative(folder, name + YString(".") + kExtension);
}

} // namespace

YString YChooseStyleFile(const YString& folder, const YString& wanted, YString& chosen)
{
    chosen = wanted.IsEmpty() ? kDefaultStyle : wanted;
    YString path = StylePath(folder, chosen);
    if (YFile::Exists(path))
        return path;
    chosen = kDefaultStyle;
    path = StylePath(folder, chosen);
    if (YFile::Exists(path))
        return path;

    YStringList files;
    if (YFile::DirectoryExists(folder))
        YFile::ListFiles(false, true, YString(), folder, false, files, nullptr, nullptr);
    YStringList names;
    for (const YString& file : files) {
        const YString name = YPath::GetFileName(file);
        if (YString::CompareRegion(YPath::GetExtension(name), 0, kExtension, 0, YString::WholeString) == 0)
            names.Add(name);
    }
    if (names.GetCount() == 0)
        throw YException(YString(), YTranslate("No styles are available. Please reinstall the software."), 0);
    names.QuickSort(0, names.GetCount() - 1);
    chosen = YPath::RemoveExtension(names[0]);
    return YPath::CombineRelative(folder, names[0]);
}
