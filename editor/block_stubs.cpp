// Stand-ins for Fill Options and Text Operations until they arrive: the block options
// offer F and T already, and both answer as if the person had pressed Esc.
#include <string_view>

#include "editor/fill_options.h"
#include "editor/text_operations.h"

namespace vx {

bool fillOptions(Editor&, std::string_view, int, int, int, int, bool) { return false; }

bool textOperations(Editor&, int, int, int, int, bool) { return false; }

}  // namespace vx
