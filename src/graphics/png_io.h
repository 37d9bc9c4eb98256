#pragma once
// PNG files to and from 32-bit pixels in the surface format (blue, green, red, alpha),
// for tools, screenshots and golden-image tests. 8-bit data round-trips exactly.
#include <cstdint>
#include <string>
#include <vector>

namespace lv::graphics {

struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top-down
};

// Writes an RGBA PNG. False (with a reason in `error` when given) on failure.
bool write_png(const std::string& path, const uint32_t* pixels, int width, int height,
               std::string* error = nullptr);
// The same PNG as bytes in memory, for a writer that puts them in place itself.
bool encode_png(const uint32_t* pixels, int width, int height, std::vector<uint8_t>& out,
                std::string* error = nullptr);
bool read_png(const std::string& path, PngImage& out, std::string* error = nullptr);
// Reads any PNG as 8-bit gray levels, one byte per pixel.
bool read_png_gray(const std::string& path, int& width, int& height, std::vector<uint8_t>& out,
                   std::string* error = nullptr);

}  // namespace lv::graphics
