#pragma once
// A PNG file of 8-bit RGB rows, written here so that the host needs no image library.
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// rgb: width * height * 3 bytes, top row first. HostError when the file cannot be written.
void WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

} // namespace host
