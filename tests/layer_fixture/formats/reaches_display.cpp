// Stands for a converter that reaches into the display: the layer check must refuse it.
#include "formats/own.h"
#include "core/cell.h"
#include "display/video.h"
