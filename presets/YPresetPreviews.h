#pragma once
// The pictures that colour and envelope presets show in place of a name: the describe steps
// of their managers' targets. A picture becomes the image of the row's content, which owns
// it; every fill of a list or menu makes them anew.
#include <cstdint>

#include "core/YContentData.h"

class YBitmap;
class YControl;
class YEnvelopePresetBase;
class YStyle;
class YXmlItem;

// The content takes the picture (owned; a copy of the content owns a copy).
void YSetPresetPicture(YContentRef& content, YBitmap* picture);
// The picture of a content made by YSetPresetPicture, else null.
YBitmap* YGetPresetPicture(const YContentRef& content);

// The style that scales a picture for the control: its window's, else the default one; null
// when there is no GUI instance.
YStyle* YPreviewStyle(YControl* control);

// One swatch of the "value" colour (opaque black when it is missing), 48 x 24 scaled by the
// editor's style; always true.
bool YDescribeColorPreset(YXmlItem& element, YContentRef& content, YControl* editor);

// The envelope's curve in a faint frame, 48 x 48 scaled by the showing control's style,
// under the owner's lock. False, with the content left alone, when the preset was stored for
// ranges other than the owner's envelope has now.
bool YDescribeEnvelopePreset(YEnvelopePresetBase& owner, YXmlItem& element, YContentRef& content, YControl* control);
