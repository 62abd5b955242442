// The framed close-ups of the information box.
#include "artset.h"
#include "toolkit.h"

namespace art {

void addInfoPictures(ArtSet &) {}

} // namespace art
