// The numbers the window shows, as texts: each kind written in one place,
// all of them the engine's number text (FloatToStr).
#pragma once

#include <QString>

#include "engine/extended.h"

namespace plotnik {

// The number text as it stands in the boxes, the captions and the answers.
QString NumberText(double value);
QString NumberText(Extended value);

// The readout's text: the value rounded to 9 decimal places first, so that
// a pixel's x or y does not show the mapping's last digits.
QString ReadoutText(double value);

// The result box's text: the number text, with words in place of NAN and
// the infinities.
QString ResultText(Extended value);

} // namespace plotnik
