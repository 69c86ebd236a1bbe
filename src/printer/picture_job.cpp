#include "printer/picture_job.h"

namespace kv {

std::string PicturePaperPng(const GraphicsScreen&) {
  return {};
}

}  // namespace kv
