#pragma once
#include <functional>
#include <string>

#include "picgen/ContentPlan.h"

namespace picgen {

// Generates every picture of a plan on worker threads and writes the atlases under the
// asset-path layout of the "Modules" root, then the list thumbnails, the theme covers and
// the manifest the packer reads. Each atlas depends only on its own job, so the output
// is the same whatever the number of threads.
class ContentBuilder {
public:
    struct Result {
        bool ok = true;
        int atlases = 0;
        std::vector<std::string> errors;
    };

    static Result Build(const ContentPlan& plan, const std::string& outDir, int threads,
                        const std::function<void(const std::string&)>& log);
    static constexpr int kThumbWidth = 300;
    static constexpr int kThumbHeight = 200;
    static constexpr int kCoverWidth = 450;
    static constexpr int kCoverHeight = 300;
};

}  // namespace picgen
