// Builds without Qt's SVG module (Windows) write no SVG drawing; pictureKinds() does not offer
// it, so nothing asks for one but a caller that did not look.
#include "timeline/Timeline.h"

#include "platform/Errors.h"
#include "platform/Texts.h"

namespace timeline {

bool drawsSvg() {
    return false;
}

QByteArray svg(const Timelines &, QSize, const PictureOptions &) {
    throw platform::IoError(platform::text(platform::TextId::PictureNotEncoded).toStdString());
}

} // namespace timeline
