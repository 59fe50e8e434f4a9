// Feeds arbitrary bytes to every audio reader, straight from memory and through a file whose
// extension the first byte chooses (so the choice by extension and the trial order run too).
// Any YException is a fine answer; a crash, a leak or a sanitizer report is not.
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "core/YObject.h"
#include "dsp/YAudioSample.h"
#include "dsp/YAudioSampleTesting.h"
#include "system/YMemoryStream.h"

namespace {

using Reader = void (YAudioSample::*)(YStream&);

void ReadFromMemory(Reader reader, const uint8_t* data, size_t size)
{
    YMemoryStream stream;
    stream.Attach(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    YAudioSample sample;
    try {
        (sample.*reader)(stream);
    } catch (const YException&) {
    }
}

const std::string& FilePath()
{
    static const std::string path = "/tmp/audio-reader-fuzz-" + std::to_string(getpid());
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Small files may decode to hours of audio; the length error ends them early.
    YTesting::SetAudioSampleMaximumLength(1 << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return 0;
    for (Reader reader : {&YAudioSample::ReadYAF, &YAudioSample::ReadWAV, &YAudioSample::ReadAIFF,
                          &YAudioSample::ReadMP3, &YAudioSample::ReadFLAC})
        ReadFromMemory(reader, data, size);

    static const char* const extensions[] = {"wav", "aif", "aiffx", "mp3", "flac", "yaf", "WAV", "bin"};
    const std::string path = FilePath() + "." + extensions[size ? data[0] % 8 : 0];
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
        YAudioSample sample;
        try {
            sample.Load(YString::CopyFromAnsi(("Z:" + path).c_str()));
        } catch (const YException&) {
        }
        std::remove(path.c_str());
    }
    return 0;
}
