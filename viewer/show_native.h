// Save files (".VX") in the viewer: the pages or the animation they hold replace the
// viewer's own, and are shown over the whole screen.
#pragma once
#include <string_view>

namespace vx {

struct Viewer;

void showNativeFile(Viewer& v, std::string_view name);

// The current page with the pages behind it when layers are shown, all 25 rows.
void showCurrentPage(Viewer& v);

}  // namespace vx
