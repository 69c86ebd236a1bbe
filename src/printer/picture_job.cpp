/*
 * Encodes the screen in paper ink and returns the bytes as a string, empty on failure, for which
 * the second function finds the reason.
 */
#include "printer/picture_job.h"

#include "png/picture_png.h"

namespace kv {

std::string PicturePaperPng(const GraphicsScreen& picture) {
  const std::vector<unsigned char> png = EncodePicturePng(picture, PictureInk::kPaper);
  return std::string(png.begin(), png.end());
}

std::string PictureNotEncodedReason() {
  const std::string missing = PngUnavailable();
  return missing.empty() ? std::string(kPictureNotEncoded) : missing;
}

}  // namespace kv
