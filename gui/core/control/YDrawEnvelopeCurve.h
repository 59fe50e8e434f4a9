#pragma once
// The preview picture of an envelope preset: the curve as an anti-aliased polyline across a
// drawer, one vertex per column inside a one-pixel border. It lives here because this is the
// lowest layer that sees both the envelope and the drawer.
#include "graphics/YColorOp.h"

class YDrawer;
class YEnvelope;

// Draws in the drawer's state colour 1 with op. Nothing is drawn when the drawer is 2 pixels
// or less in either direction, or when an x or y range of the envelope is empty, inverted or
// not finite, or so narrow that its scale overflows. Throws "Invalid control point type." as
// YEnvelopeComputer does.
void YDrawEnvelopeCurve(const YEnvelope& envelope, YDrawer& drawer, YColorOp op);
