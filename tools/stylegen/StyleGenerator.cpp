// Writes the shipped styles: "Default.yrf" (dark), "Default (light).yrf" and "ystyle.yrf"
// (the dark one again, the definition found beside the module), all drawn here, into the
// output folder. With --seeds it writes small archives without the font instead, for the
// style fuzz target. The same input gives the same bytes on every run.
#include "StyleDefinition.h"

#include "core/YObject.h"
#include "core/YXmlItem.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

void WriteFile(const std::string& path, const std::string& bytes)
{
    // Written beside the target and renamed, so that a failed run leaves no half file.
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
            throw YException(YString(), YString::CopyFromAnsi(("Cannot write " + temporary + ".").c_str()), 0);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw YException(YString(), YString::CopyFromAnsi(("Cannot write " + path + ".").c_str()), 0);
    }
}

struct Built
{
    std::string archive;
    std::string seed;
};

Built Build(const stylegen::Scheme& scheme, const stylegen::StyleOptions& options)
{
    YXmlItem root(YString("style"));
    stylegen::StyleArchiveWriter archive(root);
    stylegen::WriteDefinition(root, archive, scheme, options);
    return {archive.Archive(), archive.FuzzSeed()};
}

int Usage()
{
    std::fprintf(stderr, "usage: ystylegen <output folder> <font file>\n"
                         "       ystylegen --seeds <output folder>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    try {
        if (std::strcmp(argv[1], "--seeds") == 0) {
            const std::string folder = argv[2];
            // The whole definitions without the font file (the harness adds its own as "font"):
            // the dark one with every image as a placeholder, the light one with only its
            // required cursors.
            using Images = stylegen::StyleOptions::Images;
            WriteFile(folder + "/default-placeholders",
                      Build(stylegen::DarkScheme(), {.fontFile = "", .fontId = "font", .images = Images::Tiny}).seed);
            WriteFile(
                folder + "/light-cursors-only",
                Build(stylegen::LightScheme(), {.fontFile = "", .fontId = "font", .images = Images::CursorsOnly}).seed);
            return 0;
        }
        const std::string folder = argv[1];
        const stylegen::StyleOptions options{.fontFile = argv[2]};
        const std::string dark = Build(stylegen::DarkScheme(), options).archive;
        WriteFile(folder + "/Default.yrf", dark);
        WriteFile(folder + "/ystyle.yrf", dark);
        WriteFile(folder + "/Default (light).yrf", Build(stylegen::LightScheme(), options).archive);
        return 0;
    } catch (const YException& e) {
        std::fprintf(stderr, "ystylegen: %s\n", e.GetMessage().ToStdString().c_str());
        return 1;
    }
}
