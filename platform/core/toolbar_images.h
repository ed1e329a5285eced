// The standard images of the tool bar, drawn through a device context.
#pragma once

#include "platform/win32_types.h"

#define STANDARD_IMAGE_COUNT 15

// Draws image index (STD_CUT .. STD_PRINT) scaled into the width x height box at
// (x, y); a disabled image is drawn flat in the shadow colour. Other indexes
// draw nothing.
void DrawStandardImage(HDC dc, int index, int x, int y, int width, int height, bool disabled);
