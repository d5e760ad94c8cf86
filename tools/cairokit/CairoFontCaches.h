#pragma once
// What cairo's text drawing keeps for the whole process (its font maps and the fontconfig
// patterns they hold) is given back when the process exits, so leak checks of the content
// tools and their tests see only our own memory. Call before drawing text; once is enough.

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <mutex>

namespace cairokit {

class CairoFontCaches {
public:
    static void ReleaseAtExit() {
        static std::once_flag once;
        std::call_once(once, [] { std::atexit(Release); });
    }

private:
    static void Release() {
        cairo_debug_reset_static_data();
        FcFini();
    }
};

}  // namespace cairokit
