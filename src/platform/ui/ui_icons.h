// The Image shapes as quads: plain, rounded and round fills, and the HUD's procedural icons
// built from a few boxes and an arrow shape. Called by the UI draw list for each live Image.
#pragma once

#include "platform/ui/image.h"
#include "platform/ui/ui_quads.h"
#include "platform/ui/ui_rect.h"

namespace tr {

void draw_image(QuadBatch& batch, ImageShape shape, const Rect& rect, const ColorRGBA& color,
                float corner_radius);

}  // namespace tr
