/*
 * Turns a content plan into atlas files and a manifest in two phases. Worker threads first
 * generate and save one atlas per picture, leaving scaled-down copies in a result slot for that
 * picture. After the threads are joined, a single thread walks the slots in plan order, groups the
 * copies into sheets and records the entries. Failures are collected along the way instead of
 * stopping the run, and the manifest is written last, only when there were none.
 */
#include "picgen/ContentBuilder.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "picgen/AtlasNames.h"
#include "picgen/PictureGenerator.h"
#include "picgen/StageAtlasBuilder.h"

namespace picgen {

namespace {

// What one worker hands to the collecting pass. It starts as failed, so a picture counts only once
// MakePicture has reached its end. The full-size picture is not kept, which limits what stays in
// memory to the scaled copies.
struct Output {
    Image thumb;
    Image cover;
    int differences = 0;
    bool ok = false;
    std::string error;
};

std::string DirOf(const std::string& root, const std::string& atlas) {
    return (std::filesystem::path(root) / AtlasNames::AssetPath(atlas)).parent_path().string();
}

Output MakePicture(const ContentPlan::Picture& job, int minPatch, const std::string& outDir) {
    Output out;
    PictureGenerator::Options opt;
    opt.differences = static_cast<int>(job.fgNames.size());
    opt.minPatch = minPatch;
    GeneratedPicture pic = PictureGenerator::Generate(job.scene, job.seed, opt);
    // The names were fixed by the plan, so a picture with fewer differences than names cannot fill
    // its atlas. It is rejected before anything is saved for it.
    if (pic.differences.size() != job.fgNames.size()) {
        out.error = job.atlas + ": found room for only " + std::to_string(pic.differences.size()) +
                    " of " + std::to_string(job.fgNames.size()) + " differences";
        return out;
    }
    Atlas atlas = StageAtlasBuilder::Build(pic, job.bgName, job.fgNames);
    if (!atlas.Save(DirOf(outDir, job.atlas), job.atlas, &out.error)) return out;
    out.thumb = pic.base.Resized(ContentBuilder::kThumbWidth, ContentBuilder::kThumbHeight);
    // Only an album's first picture represents it on the sheet of all themes; for other pictures
    // the cover stays an empty image.
    if (job.kind == "theme" && job.picture == 0) {
        out.cover = pic.base.Resized(ContentBuilder::kCoverWidth, ContentBuilder::kCoverHeight);
    }
    out.differences = static_cast<int>(pic.differences.size());
    out.ok = true;
    return out;
}

bool SaveSheet(const std::string& outDir, const std::string& name,
               const std::vector<Atlas::Entry>& entries, std::vector<std::string>& errors) {
    // Nothing to pack counts as success and writes no file. Callers that list the sheet in the
    // manifest therefore test for emptiness themselves.
    if (entries.empty()) return true;
    std::string error;
    if (Atlas::Build(entries).Save(DirOf(outDir, name), name, &error)) return true;
    errors.push_back(error);
    return false;
}

nlohmann::ordered_json Entry(const std::string& name, const std::string& kind, int id) {
    nlohmann::ordered_json j;
    j["name"] = name;
    j["kind"] = kind;
    j["id"] = id;
    j["path"] = AtlasNames::AssetPath(name);
    // Swaps the last six characters of the asset path for .png, so the path's suffix must be
    // exactly six characters long for the page name to come out right.
    j["page"] =
        AtlasNames::AssetPath(name).substr(0, AtlasNames::AssetPath(name).size() - 6) + ".png";
    return j;
}

}  // namespace

ContentBuilder::Result ContentBuilder::Build(const ContentPlan& plan, const std::string& outDir,
                                             int threads,
                                             const std::function<void(const std::string&)>& log) {
    Result result;
    std::vector<Output> outputs(plan.pictures.size());
    std::atomic<size_t> next{0};
    std::mutex logMutex;
    auto worker = [&] {
        // The atomic counter gives each index to one worker, and outputs has its full size before
        // the threads start. Workers thus write to separate elements and need no lock for them;
        // the mutex only keeps log calls from overlapping.
        for (size_t i = next++; i < plan.pictures.size(); i = next++) {
            outputs[i] = MakePicture(plan.pictures[i], plan.minPatch, outDir);
            std::lock_guard<std::mutex> lock(logMutex);
            if (log && (i + 1) % 50 == 0) log("pictures: " + std::to_string(i + 1) + " done");
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();

    nlohmann::ordered_json atlases = nlohmann::ordered_json::array();
    // Nine stages share a sheet, rounded up: 200 stages need 208 / 9 = 23 sheets, and stage 200
    // lands in index 199 / 9 = 22, the last one. Stage ids must stay within 1 to stageNum.
    std::vector<std::vector<Atlas::Entry>> small((plan.stageNum + 8) / 9);
    std::vector<std::vector<Atlas::Entry>> covers(plan.themeImageCounts.size());
    std::vector<Atlas::Entry> themeCovers;
    for (size_t i = 0; i < plan.pictures.size(); ++i) {
        const ContentPlan::Picture& job = plan.pictures[i];
        const Output& out = outputs[i];
        if (!out.ok) {
            result.ok = false;
            result.errors.push_back(out.error);
            // Going on to the next picture lets one run report the failures of all pictures.
            continue;
        }
        nlohmann::ordered_json e = Entry(job.atlas, job.kind, job.id);
        if (job.kind == "theme") e["picture"] = job.picture;
        e["differences"] = out.differences;
        atlases.push_back(e);
        ++result.atlases;
        if (job.kind == "stage") {
            small[static_cast<size_t>((job.id - 1) / 9)].push_back(
                {AtlasNames::StageSmall(job.id), out.thumb, std::nullopt});
        } else if (job.kind == "theme") {
            covers[static_cast<size_t>(job.id)].push_back(
                {AtlasNames::ThemeCover(job.id, job.picture), out.thumb, std::nullopt});
            if (job.picture == 0) {
                themeCovers.push_back({AtlasNames::AllThemeCover(job.id), out.cover, std::nullopt});
            }
        }
    }
    for (size_t m = 0; m < small.size(); ++m) {
        // A stage sheet is named after its first stage, so index 2 asks for the name of stage 19,
        // while its manifest id is the one-based sheet number 3.
        std::string name = AtlasNames::StageSmallAtlas(static_cast<int>(m) * 9 + 1);
        if (small[m].empty()) continue;
        if (SaveSheet(outDir, name, small[m], result.errors)) {
            atlases.push_back(Entry(name, "small", static_cast<int>(m) + 1));
            ++result.atlases;
        }
    }
    for (size_t t = 0; t < covers.size(); ++t) {
        std::string name = AtlasNames::ThemeCoverAtlas(static_cast<int>(t));
        if (covers[t].empty()) continue;
        if (SaveSheet(outDir, name, covers[t], result.errors)) {
            atlases.push_back(Entry(name, "cover", static_cast<int>(t)));
            ++result.atlases;
        }
    }
    if (!themeCovers.empty() &&
        SaveSheet(outDir, AtlasNames::AllThemeCoverAtlas(), themeCovers, result.errors)) {
        atlases.push_back(Entry(AtlasNames::AllThemeCoverAtlas(), "cover", -1));
        ++result.atlases;
    }
    std::filesystem::path manifestPath = std::filesystem::path(outDir) / "manifest.json";
    // SaveSheet reports only through the error list, so its failures are folded into ok here,
    // before the manifest decision.
    if (!result.errors.empty()) result.ok = false;
    if (!result.ok) {
        // No manifest for a set with holes: the packer must not ship it.
        std::error_code ec;
        // Clears a manifest left by an earlier run. The error_code overload keeps a failed
        // removal, such as a missing file, from throwing.
        std::filesystem::remove(manifestPath, ec);
        return result;
    }
    nlohmann::ordered_json manifest;
    manifest["format"] = "pictavo-pictures";
    manifest["version"] = 1;
    manifest["root"] = "Modules";
    manifest["atlases"] = atlases;
    std::ofstream file(manifestPath, std::ios::trunc);
    file << manifest.dump(2) << "\n";
    if (!file.good()) {
        result.ok = false;
        result.errors.push_back("manifest.json: write failed");
    }
    return result;
}

}  // namespace picgen
