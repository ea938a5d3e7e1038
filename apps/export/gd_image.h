// A libgd image owned like any other object: destroyed when it goes.
#pragma once
#include <gd.h>

#include <memory>

namespace vx {

struct GdImageFree {
  void operator()(gdImagePtr image) const { gdImageDestroy(image); }
};
using GdImage = std::unique_ptr<gdImage, GdImageFree>;

}  // namespace vx
