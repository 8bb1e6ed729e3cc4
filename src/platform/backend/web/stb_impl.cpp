// The stb implementations the web build needs: the desktop links Debian's libstb, which is a
// native library, so the WebAssembly build compiles them from the same headers here.
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>
