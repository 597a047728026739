#pragma once
// A picture file's checks and decoding: PNG only, of a bounded size.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Pictures wider or higher than this are refused before they are decoded.
constexpr int kMaxPictureSide = 4096;

// Decodes a PNG picture to RGBA rows, top first. False with the reason in `error` for anything else:
// an empty file, another kind of picture, a picture larger than kMaxPictureSide, broken data.
bool decodePicture(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& rgba, int& w, int& h, std::string& error);
// The checks of decodePicture that need no decoding (the kind, every chunk within the file, the
// header, the size), and the size: what a picture's file tells before its data is decoded.
bool inspectPicture(const std::vector<uint8_t>& bytes, int& w, int& h, std::string& error);
// A loud magenta and white checker of w x h RGBA pixels, so a missing picture is seen at once.
std::vector<uint8_t> placeholderPixels(int w, int h);

}  // namespace eng
