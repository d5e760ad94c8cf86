/*
 * Gives a test real files on disk in two folders under one unique temporary root, which lives
 * exactly as long as the object. Files are written below either folder by relative name, creating
 * parent folders as needed, and can be described as version list entries.
 */
#pragma once
// A throw-away shipped tree and cache folder for resource tests.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "framework/FileHash.h"
#include "framework/VersionList.h"

namespace resource_test {

class Tree {
public:
    Tree() {
        std::random_device rd;
        // Random numbers in the name keep test processes running in parallel out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() /
               ("pictavo-res-" + std::to_string(rd()) + std::to_string(rd()));
        shipped = root / "shipped";
        cache = root / "cache";
        std::filesystem::create_directories(shipped);
        std::filesystem::create_directories(cache);
    }
    ~Tree() {
        std::error_code ec;
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the test run.
        std::filesystem::remove_all(root, ec);
    }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    static void Write(const std::filesystem::path& file, std::string_view bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        // A missing file reads as an empty string, just like an empty one.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Ship(const std::string& name, std::string_view bytes) const {
        Write(shipped / name, bytes);
    }
    void Cache(const std::string& name, std::string_view bytes) const {
        Write(cache / name, bytes);
    }

    static framework::VersionList::File Listed(const std::string& name, const std::string& group,
                                               std::string_view bytes) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        // Size and checksum come from the bytes passed in, not from disk, so passing other bytes
        // than those shipped describes a file that doesn't match its entry.
        return {name, group, static_cast<std::int64_t>(bytes.size()),
                framework::FileHash::Crc32(std::span(data, bytes.size()))};
    }

    std::filesystem::path root, shipped, cache;
};

}  // namespace resource_test
