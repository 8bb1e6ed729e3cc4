// The desktop back-end: an SDL2 window with an OpenGL 3.3 core context, mouse and touch
// events into the touchscreen device, clipboard and URLs.
#pragma once
