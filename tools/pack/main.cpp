// pictavo_pack: lays out the shipped resource tree and the content-server tree from the
// generated content (see docs/content-server.md).

#include <cstdio>
#include <string>

#include "contentpack/CellParser.h"
#include "contentpack/Packer.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: pictavo_pack --content DIR --assets DIR --server-url URL\n"
                 "                    [--version 1.0.0] [--resource-version 1]\n"
                 "                    [--platform Android] [--app-url URL]\n"
                 "       pictavo_pack --content DIR --server-url URL --documents-only OUT\n"
                 "  (the second form writes only the two version documents of the built\n"
                 "   server tree, naming URL, into OUT/version_*/)\n");
}

}  // namespace

int main(int argc, char** argv) {
    contentpack::PackOptions options;
    std::string documentsOnly;
    // Options come in name and value pairs, and a repeated option keeps its last value. The loop
    // stops before a last name that has no value; the parity test below catches that.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--content")
            options.contentDir = value;
        else if (option == "--assets")
            options.assetsDir = value;
        else if (option == "--server-url")
            options.serverUrl = value;
        else if (option == "--version")
            options.gameVersion = value;
        else if (option == "--platform")
            options.platform = value;
        else if (option == "--app-url")
            options.appUrl = value;
        else if (option == "--documents-only")
            documentsOnly = value;
        else if (option == "--resource-version") {
            // Text that does not parse and negative numbers both end with the usage text and exit
            // code 2, the code for a bad command line; work that fails returns 1.
            const auto number = contentpack::CellParser::ParseInt(value);
            if (!number || *number < 0) {
                Usage();
                return 2;
            }
            options.resourceVersion = *number;
        } else {
            Usage();
            return 2;
        }
    }
    // Three arguments are one pair and a leftover, so 3 % 2 rejects them. The assets folder is
    // needed only for a full pack.
    if ((argc - 1) % 2 != 0 || options.contentDir.empty() || options.serverUrl.empty() ||
        (options.assetsDir.empty() && documentsOnly.empty())) {
        Usage();
        return 2;
    }
    // Done after the empty check, since back() needs at least one character, and before the
    // branch, so both modes get a URL ending in one slash.
    if (options.serverUrl.back() != '/') options.serverUrl += '/';
    contentpack::Diagnostics diagnostics;
    if (!documentsOnly.empty()) {
        // Works on the server folder already under the content folder and returns without running
        // the packer.
        if (!contentpack::Packer::WriteVersionDocumentsFor(
                options.contentDir / "server", options.serverUrl, documentsOnly, diagnostics)) {
            std::fputs(diagnostics.Joined().c_str(), stderr);
            std::fprintf(stderr, "pictavo_pack: failed\n");
            return 1;
        }
        std::printf("pictavo_pack: version documents for %s in %s\n", options.serverUrl.c_str(),
                    documentsOnly.c_str());
        return 0;
    }
    contentpack::Packer packer(options);
    if (!packer.Run(diagnostics)) {
        // The collected diagnostics come first, then the fixed failure line, both on stderr.
        std::fputs(diagnostics.Joined().c_str(), stderr);
        std::fprintf(stderr, "pictavo_pack: failed\n");
        return 1;
    }
    // Entries and the server folder are read only after a successful run.
    std::printf("pictavo_pack: %zu files in the version list, server tree at %s\n",
                packer.Entries().size(), packer.ServerResourceFolder().c_str());
    return 0;
}
