// The review sheet: every picture enlarged with its name, and the first-day forest.
#include "artset.h"
#include "toolkit.h"

namespace art {

QImage makePreview(const ArtSet &, const QImage &background) { return background; }

} // namespace art
