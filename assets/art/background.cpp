// The forest floor, BACK.BMP.
#include "artset.h"
#include "toolkit.h"

namespace art {

QImage makeBackground() { return canvas(631, 480, pal::moss1); }

} // namespace art
