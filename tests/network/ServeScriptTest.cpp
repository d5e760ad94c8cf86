// tools/serve: nginx over the built content-server tree on a free port, version documents
// that name that address, the caching rules, an access log, a clean stop on SIGTERM.

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "network/ServeProcess.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Root of the built tree. The tests below read it directly, both to find folder names and to have
// the expected bytes for what the server sends.
const fs::path kServer = fs::path(PICTAVO_CONTENT_DIR) / "server";

// Gives the bare folder name, not its path, or an empty string when no folder matches. Directory
// order is unspecified, so the prefix has to fit just one folder for the result to be stable.
std::string FolderStartingWith(const std::string& prefix) {
    for (const auto& entry : fs::directory_iterator(kServer)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name.rfind(prefix, 0) == 0) return name;
    }
    return {};
}

// Binary mode keeps the bytes as they are on disk for the comparison with a served body. A file
// that can't be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a shell command, returns its output and exit status.
std::pair<std::string, int> RunShell(const std::string& command) {
    std::string output;
    // stderr is folded into stdout, so a message is found whichever stream it was printed to.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return {"", -1};
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    // pclose waits for the command to end and has to come after the read loop, which drains the
    // pipe so that the command can't block on a full one. A command ended by a signal reports -1,
    // like a failed popen.
    const int status = ::pclose(pipe);
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

class ServeScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side out of each
        // other's directory. SetUp only clears the path; it doesn't create the directory.
        m_Dir = fs::temp_directory_path() /
                ("pictavo-serve-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_Dir);
    }
    void TearDown() override {
        // The server works in m_Dir, so it is stopped before the directory goes. After a test that
        // stopped it already, or never started it, Stop finds no child and just returns the stored
        // status.
        m_Serve.Stop();
        fs::remove_all(m_Dir);
    }
    std::vector<std::string> Args() const {
        // The pack tool is looked up from the current directory, so the tests have to run where
        // bin/ lies. The absolute path stays valid if the script changes directory.
        return {"--content", PICTAVO_CONTENT_DIR,
                "--pack",    fs::absolute("bin/pictavo_pack").string(),
                "--dir",     m_Dir.string()};
    }

    fs::path m_Dir;
    testing::ServeProcess m_Serve;
};

TEST_F(ServeScriptTest, ServesTheTreeWithItsOwnAddressAndTheCachingRules) {
    ASSERT_TRUE(m_Serve.Start(Args()));
    const std::string url = m_Serve.Url();
    const std::string version = FolderStartingWith("version_");
    // "version_" is 8 characters long, so "version_1_0_0" leaves "1_0_0", and the prefix "1_0_0_"
    // then finds the resource folder, such as "1_0_0_3".
    const std::string resources = FolderStartingWith(version.substr(8) + "_") + "/Android";
    ASSERT_FALSE(version.empty());
    httplib::Client client("127.0.0.1", m_Serve.Port());
    client.set_connection_timeout(5);

    struct Case {
        std::string path;
        int status;
        const char* cacheControl;  // nullptr: not checked
    };
    // A request path can't hold raw spaces, so they are written as %20; the server has to decode
    // them to find the font file.
    const std::string font =
        "/" + resources + "/Assets/GameMain/QKResources/Fonts/Berlin%20Sans%20FB%20Demi.ttf";
    // The version documents keep their path while their content may change, so clients must
    // revalidate them. The list lies in a folder named after its resource version and may be
    // cached for a year: 365 * 24 * 3600 = 31536000 seconds.
    const Case cases[] = {
        {"/" + version + "/versionInfo.txt", 200, "no-cache"},
        {"/" + version + "/VersionInfo.json", 200, "no-cache"},
        {"/" + resources + "/versionlist.json", 200, "public, max-age=31536000, immutable"},
        {"/" + resources + "/versionlist.json.gz", 200, "public, max-age=31536000, immutable"},
        {font, 200, nullptr},
        {"/" + resources + "/no-such-file.png", 404, nullptr},
        {"/", 404, nullptr},
        {"/" + version + "/../../../etc/passwd", 400, nullptr},
    };
    for (const auto& c : cases) {
        const auto answer = client.Get(c.path);
        // The result is false only when no HTTP answer came at all; a 404 still passes here and is
        // judged by its status below.
        ASSERT_TRUE(answer) << c.path;
        // nginx normalises "..": either refused or not found, never the file.
        if (c.status == 400) {
            EXPECT_TRUE(answer->status == 400 || answer->status == 404) << c.path;
            continue;
        }
        EXPECT_EQ(answer->status, c.status) << c.path;
        if (c.cacheControl != nullptr) {
            EXPECT_EQ(answer->get_header_value("Cache-Control"), c.cacheControl) << c.path;
        }
    }

    // The documents name this server; the list is the built one, byte for byte.
    const auto document =
        nlohmann::json::parse(client.Get("/" + version + "/versionInfo.txt")->body);
    for (const char* member : {"release", "debug"})
        EXPECT_EQ(document[member]["mCheckVersionUrl"], url + version + "/VersionInfo.json");
    const auto record =
        nlohmann::json::parse(client.Get("/" + version + "/VersionInfo.json")->body);
    EXPECT_EQ(record["GameUpdateUrl"], url);
    const auto list = client.Get("/" + resources + "/versionlist.json");
    EXPECT_EQ(list->body, ReadAll(kServer / resources / "versionlist.json"));
    EXPECT_EQ(record["VersionListLength"], list->body.size());
    // The built tree itself still names its file:// address.
    EXPECT_NE(ReadAll(kServer / version / "versionInfo.txt").find("file://"), std::string::npos);

    // AccessLog reads the file afresh at each call, so it has to follow the requests it is
    // searched for.
    const std::string log = m_Serve.AccessLog();
    EXPECT_NE(log.find("\"GET /" + version + "/versionInfo.txt HTTP/1.1\" 200"), std::string::npos)
        << log;
    EXPECT_NE(log.find("\"GET /" + resources + "/no-such-file.png HTTP/1.1\" 404"),
              std::string::npos);

    // Zero means the script ended by itself after SIGTERM. Stop waits up to 200 * 25 ms = 5 s,
    // then kills it and returns -1.
    EXPECT_EQ(m_Serve.Stop(), 0);
    // Port still works after Stop because it is parsed from the stored address.
    httplib::Client after("127.0.0.1", m_Serve.Port());
    after.set_connection_timeout(1);
    EXPECT_FALSE(after.Get("/" + version + "/versionInfo.txt")) << "nginx still answers";
}

// These cases run the script directly, without m_Serve, because each one should end before any
// address is printed.
TEST_F(ServeScriptTest, RefusesWhatItCannotServeWithAMessage) {
    const std::string serve = "bash " + std::string(PICTAVO_SOURCE_DIR) + "/tools/serve ";
    struct Case {
        std::string args;
        int status;
        const char* message;
    };
    // Bad options exit with 2, while a well-formed call whose content folder is missing exits with
    // 1.
    const Case cases[] = {
        {"--port abc", 2, "--port needs a number"},
        {"--port", 2, "--port needs a value"},
        {"--bogus", 2, "unknown option '--bogus'"},
        {"--content " + m_Dir.string() + "/nothing", 1, "no content-server tree"},
    };
    // RunShell returns only when the script has ended, so a case added here must be one that is
    // refused; a script that began to serve would block the test.
    for (const auto& c : cases) {
        const auto [output, status] = RunShell(serve + c.args);
        EXPECT_EQ(status, c.status) << c.args << ": " << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << c.args << ": " << output;
    }
}

}  // namespace
}  // namespace game
