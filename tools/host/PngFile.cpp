/*
 * Builds a whole PNG in memory and writes it with one call: each row gets its filter byte, zlib
 * packs the rows into a single IDAT chunk, and signature, IHDR, IDAT and IEND follow in that
 * order. A wrong size or a failed compression throws before the file is opened, so an existing
 * file is then untouched.
 */
#include "host/PngFile.h"

#include "host/Plugin.h"

#include <fstream>
#include <zlib.h>

namespace host {
namespace {

void PutWord(std::string& out, uint32_t value)
{
    // Most significant byte first, as PNG stores its integers: 258 becomes 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutChunk(std::string& out, const char* type, const std::string& data)
{
    PutWord(out, static_cast<uint32_t>(data.size()));
    // The checksum covers type and data but not the length, so those two are joined first.
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutWord(out, static_cast<uint32_t>(
                     crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

} // namespace

void WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb)
{
    const size_t row = static_cast<size_t>(width) * 3;
    if (width <= 0 || height <= 0 || rgb.size() != row * static_cast<size_t>(height))
        throw HostError("no picture to write to '" + path + "'");
    // Each row behind filter type 0 (none).
    std::string raw;
    raw.reserve((row + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.append(reinterpret_cast<const char*>(rgb.data()) + row * static_cast<size_t>(y), row);
    }
    // Room for the worst case; compress2 replaces it with the length really used, to which packed
    // is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK)
        throw HostError("could not compress the picture for '" + path + "'");
    packed.resize(packedSize);

    std::string header;
    PutWord(header, static_cast<uint32_t>(width));
    PutWord(header, static_cast<uint32_t>(height));
    header += std::string{8, 2, 0, 0, 0}; // 8 bits, truecolour, deflate, adaptive filters, no interlace
    std::string file("\x89PNG\r\n\x1a\n", 8);
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out.write(file.data(), static_cast<std::streamsize>(file.size())) || !out.flush())
        throw HostError("could not write the picture to '" + path + "'");
}

} // namespace host
