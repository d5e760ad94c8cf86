/*
 * Builds a scene from a kind and a seed: first the backdrop colours, then the visible objects of
 * the kind's recipe, then up to eight hidden extras. A single Rng runs through Backdrop, Paint and
 * Place, so the order and number of draws are part of the result; one draw more or less shifts
 * what follows it for the same seed. Place tests each new object against the list of those already
 * accepted, which gives earlier recipe rows first claim on the room.
 */
#include "picgen/SceneComposer.h"

#include <algorithm>
#include <vector>

#include "picgen/ObjectPainter.h"
#include "picgen/Rng.h"

namespace picgen {

namespace {

using K = ObjectKind;

// One group of objects in a scene: how many, where their anchors go, how big they are.
struct Spawn {
    ObjectKind kind;
    // Both counts are inclusive, and a minimum of 0 makes the group optional. They limit how many
    // objects are tried, not how many end up in the scene, because Place may refuse some.
    int minCount;
    int maxCount;
    // y grows downwards, so y0 is the upper, far edge of the band and y1 the lower, near one.
    double y0, y1;  // anchor band
    // Place interpolates between the two by the anchor's height in the band and then enlarges the
    // result by a random 1.05 to 1.2.
    double s0, s1;  // scale at the far and the near edge of the band
    // Objects on the same layer may overlap less than objects on different layers, and layer 0
    // alone may reach above the top edge of the picture.
    int layer;
};

// Both lists must hold at least one entry, since Compose picks from `extras` and may index into
// `spawns`. The order of `spawns` is the order of placing.
struct Recipe {
    std::vector<Spawn> spawns;
    // A kind listed here need not have a spawn row; Compose then borrows the band, scale and layer
    // of another row.
    std::vector<ObjectKind> extras;  // kinds that may be added as a difference
};

Colour H(uint32_t rgb) {
    return Colour::Hex(rgb);
}

// Returns a reference to a static list, which stays valid after the call. A list with one colour
// makes Pick return without drawing a number, so extending it to two colours also changes
// everything generated after that object.
const std::vector<uint32_t>& Swatch(ObjectKind kind) {
    static const std::vector<uint32_t> kGreens = {0x5DB04F, 0x4E9F4A, 0x78C25A, 0x3F8F52};
    static const std::vector<uint32_t> kBright = {0xE8574A, 0x4A8FE8, 0xF2C14E, 0x9A6AD8,
                                                  0xF28A4E, 0x4EC1B5, 0xE86AA6};
    static const std::vector<uint32_t> kWalls = {0xF6E3B4, 0xF2C6A0, 0xCFE3F2,
                                                 0xF7D6D6, 0xE2F0CB, 0xFBF0DC};
    static const std::vector<uint32_t> kRoofs = {0xD9534A, 0x4A6FD8, 0x8A5A9A, 0x3E8F7A};
    static const std::vector<uint32_t> kWhites = {0xFFFFFF, 0xF7F4EC};
    static const std::vector<uint32_t> kGreys = {0xA9A6B8, 0x9AA0A8, 0xB8AC9A};
    static const std::vector<uint32_t> kBrowns = {0x9A643E, 0xB07A4A, 0x7A4E2C};
    static const std::vector<uint32_t> kFur = {0xF28A3E, 0x9A8A8A, 0x5A4A4A, 0xF2D2A0, 0xE2E2E2};
    static const std::vector<uint32_t> kSand = {0xF2D08A};
    static const std::vector<uint32_t> kSunny = {0xFFD23F};
    static const std::vector<uint32_t> kMoon = {0xFFF3C4};
    static const std::vector<uint32_t> kPink = {0xF7A8B8, 0xF2B8C6};
    static const std::vector<uint32_t> kHay = {0xF2C14E, 0xE8B84A};
    static const std::vector<uint32_t> kSnow = {0xFBFDFF};
    static const std::vector<uint32_t> kTower = {0x4A5A8A, 0x5A4A7A, 0x3E6A8A, 0x6A5A8A};
    static const std::vector<uint32_t> kPines = {0x2F7A5A, 0x3E8A52, 0x2E6E4E};
    switch (kind) {
        case K::Tree:
        case K::Bush:
        case K::PalmTree:
        case K::Seaweed:
            return kGreens;
        case K::PineTree:
        case K::SnowPine:
            return kPines;
        case K::House:
        case K::Shop:
            return kWalls;
        case K::Rock:
            return kGreys;
        case K::Log:
        case K::Bench:
        case K::Bookshelf:
        case K::Chair:
            return kBrowns;
        case K::Cloud:
        case K::Snowman:
            return kSnow;
        case K::Sun:
        case K::Star:
            return kSunny;
        case K::Moon:
            return kMoon;
        case K::Sheep:
            return kWhites;
        case K::Pig:
            return kPink;
        case K::Haystack:
            return kHay;
        case K::SandCastle:
            return kSand;
        case K::Tower:
            return kTower;
        case K::Cat:
        case K::Fox:
        case K::Rabbit:
            return kFur;
        case K::Castle:
            return kGreys;
        // The braces give each of these cases a scope of its own for `v`.
        case K::Cow: {
            static const std::vector<uint32_t> v = {0x3A3A44, 0x8A5A3A};
            return v;
        }
        case K::Chicken: {
            static const std::vector<uint32_t> v = {0xFBF7EE, 0xE8A85A};
            return v;
        }
        case K::Bread: {
            static const std::vector<uint32_t> v = {0xD99A4E, 0xC98A3E};
            return v;
        }
        case K::Orange: {
            static const std::vector<uint32_t> v = {0xFFA23F};
            return v;
        }
        case K::Owl: {
            static const std::vector<uint32_t> v = {0x9A7A5A, 0x8A6A8A};
            return v;
        }
        // A kind without a case of its own falls back to the bright colours without any warning.
        default:
            return kBright;
    }
}

// Picks three colours from the tables and then replaces some of them by kind. The picks come first
// even where the result is overwritten, so the overrides can be read as exceptions to the random
// choice.
void Paint(SceneObject& o, Rng& rng) {
    o.primary = H(rng.Pick(Swatch(o.kind)));
    static const std::vector<uint32_t> kSecond = {0xD9534A, 0x4A6FD8, 0xF2C14E, 0x3E8F7A,
                                                  0xFBF7EE, 0x8A5A9A, 0xF28A4E};
    static const std::vector<uint32_t> kAccent = {0xE8453C, 0xFFD23F, 0x4A8FE8, 0xE86AA6, 0x5DB04F};
    o.secondary = H(rng.Pick(kSecond));
    o.accent = H(rng.Pick(kAccent));
    if (o.kind == K::Tree || o.kind == K::Bush) o.secondary = H(0x8A5A3B);
    if (o.kind == K::Sun) o.secondary = H(0xFFB23F);
    if (o.kind == K::Cloud) o.primary = H(0xFFFFFF);
    // These take a tint of the primary colour, so they must come after it has been picked.
    if (o.kind == K::Cat || o.kind == K::Owl) o.secondary = o.primary.Lighter(0.5);
    if (o.kind == K::Bird) o.secondary = o.primary.Lighter(0.55);
    // Replaces the even pick from the Cow swatch with a weighted one, about 70 to 30, at the cost
    // of one more draw for cows.
    if (o.kind == K::Cow) o.primary = rng.Chance(0.7) ? H(0x3A3A44) : H(0x8A5A3A);
    if (o.kind == K::Tower || o.kind == K::StreetLamp) o.accent = H(0xFFE27A);
    if (o.kind == K::StreetLamp) o.primary = H(0x4A4A5A);
    // Keeps the low 16 bits, a value from 0 to 65535.
    o.variant = static_cast<uint32_t>(rng.NextU64() & 0xFFFF);
}

// Each row reads kind, minimum and maximum count, anchor band, scale at both ends of the band,
// layer. The Landscape row for Tree tries 3 to 5 trees with anchors from y 390 to 640; one at y
// 515 is halfway, so its scale is 0.7 + 0.5 * 0.5 = 0.95 before the random enlargement. The bands
// are fixed numbers that have to be kept in step with the horizons set in Backdrop.
Recipe RecipeFor(SceneKind kind) {
    switch (kind) {
        case SceneKind::Landscape:
            return {{{K::Sun, 1, 1, 60, 130, 0.9, 1.0, 0},
                     {K::Cloud, 2, 4, 50, 200, 0.8, 1.2, 0},
                     {K::Bird, 1, 3, 80, 250, 0.7, 0.9, 1},
                     {K::Balloon, 0, 1, 120, 220, 0.8, 1.0, 1},
                     {K::House, 1, 3, 380, 470, 0.8, 1.1, 2},
                     {K::Castle, 0, 1, 330, 360, 0.8, 0.9, 2},
                     {K::Windmill, 0, 1, 360, 420, 0.7, 0.9, 2},
                     {K::Tree, 3, 5, 390, 640, 0.7, 1.2, 2},
                     {K::Bush, 2, 3, 420, 650, 0.7, 1.1, 2},
                     {K::Rock, 1, 2, 440, 650, 0.6, 1.0, 2},
                     {K::Flower, 3, 6, 470, 660, 0.9, 1.3, 2},
                     {K::Rabbit, 0, 1, 500, 650, 0.7, 0.9, 2},
                     {K::Fox, 0, 1, 500, 650, 0.8, 1.0, 2}},
                    {K::Cloud, K::Bird, K::Kite, K::Flower, K::Mushroom, K::Bush, K::Rabbit,
                     K::Tulip, K::Butterfly}};
        // The bands of Shop, House and Tree, 336 to 342, hug the Town horizon of 340, so these
        // objects stand in one row. Cars and benches get lower bands and higher layers.
        case SceneKind::Town:
            return {{{K::Sun, 0, 1, 60, 110, 0.8, 0.9, 0},
                     {K::Cloud, 2, 3, 40, 150, 0.8, 1.1, 0},
                     {K::Bird, 0, 2, 60, 180, 0.7, 0.8, 1},
                     {K::Shop, 1, 2, 336, 340, 1.05, 1.1, 2},
                     {K::House, 2, 3, 336, 340, 1.1, 1.2, 2},
                     {K::Tree, 1, 2, 338, 342, 0.9, 1.0, 2},
                     {K::Car, 2, 3, 430, 470, 0.95, 1.05, 3},
                     {K::Bus, 0, 1, 440, 460, 0.95, 1.0, 3},
                     {K::StreetLamp, 2, 3, 560, 600, 0.9, 1.0, 4},
                     {K::Bench, 1, 2, 580, 640, 0.9, 1.1, 4},
                     {K::Cat, 0, 1, 600, 650, 0.8, 0.9, 4},
                     {K::PottedPlant, 1, 2, 590, 650, 0.8, 1.0, 4}},
                    {K::Cat, K::Bird, K::PottedPlant, K::Cloud, K::Balloon, K::Gift, K::Bench}};
        // Lighthouse has the same scale at both ends, so its position does not affect its size.
        // The boats' bands start at the horizon of 300 or just below it, while the rows from
        // PalmTree on start at 500 or lower.
        case SceneKind::Seaside:
            return {{{K::Sun, 1, 1, 60, 110, 0.9, 1.0, 0},
                     {K::Cloud, 2, 3, 40, 150, 0.8, 1.1, 0},
                     {K::Bird, 1, 3, 70, 200, 0.7, 0.9, 1},
                     {K::Lighthouse, 0, 1, 290, 300, 1.0, 1.0, 2},
                     {K::Sailboat, 1, 2, 300, 380, 0.7, 1.0, 2},
                     {K::Boat, 1, 2, 320, 420, 0.8, 1.0, 2},
                     {K::PalmTree, 1, 2, 500, 620, 0.9, 1.1, 3},
                     {K::Umbrella, 1, 2, 520, 620, 0.8, 1.0, 3},
                     {K::SandCastle, 1, 1, 560, 650, 0.8, 1.0, 3},
                     {K::Crab, 1, 2, 560, 650, 0.8, 1.0, 3},
                     {K::Starfish, 1, 2, 560, 650, 0.9, 1.1, 3},
                     {K::Shell, 1, 2, 570, 655, 0.8, 1.0, 3}},
                    {K::Crab, K::Shell, K::Starfish, K::Bird, K::Cloud, K::Kite, K::Boat}};
        // Cup and Apple are extras without a row here, so they take over the band of a random row,
        // which may be a wall row such as Clock or a floor row such as Sofa.
        case SceneKind::Room:
            return {
                {{K::Window, 1, 1, 170, 210, 1.0, 1.1, 0},
                 {K::FramedPicture, 1, 3, 120, 240, 0.9, 1.2, 0},
                 {K::Clock, 1, 1, 100, 180, 1.0, 1.1, 0},
                 {K::Bookshelf, 1, 1, 510, 530, 1.4, 1.5, 1},
                 {K::Sofa, 1, 1, 540, 580, 1.4, 1.5, 1},
                 {K::Lamp, 1, 1, 520, 560, 1.3, 1.4, 1},
                 {K::Chair, 0, 1, 560, 620, 1.1, 1.2, 2},
                 {K::PottedPlant, 1, 2, 520, 650, 1.0, 1.3, 2},
                 {K::Cat, 1, 1, 590, 650, 1.0, 1.1, 2},
                 {K::Gift, 0, 1, 600, 650, 0.9, 1.0, 2}},
                {K::FramedPicture, K::Clock, K::PottedPlant, K::Gift, K::Cat, K::Cup, K::Apple}};
        // The rows from Teapot on share layer 1, so the stricter overlap limit applies among them.
        // Their bands start at 430 or lower, below the horizon of 400.
        case SceneKind::Kitchen:
            return {{{K::Window, 0, 1, 150, 170, 1.0, 1.0, 0},
                     {K::Clock, 1, 1, 70, 120, 1.0, 1.1, 0},
                     {K::FramedPicture, 0, 1, 90, 160, 0.9, 1.0, 0},
                     {K::Teapot, 1, 1, 440, 520, 1.1, 1.3, 1},
                     {K::Cake, 1, 1, 460, 600, 1.1, 1.3, 1},
                     {K::Cup, 2, 3, 440, 650, 1.0, 1.3, 1},
                     {K::Apple, 2, 3, 450, 650, 1.0, 1.3, 1},
                     {K::Orange, 1, 3, 450, 650, 1.0, 1.3, 1},
                     {K::Bread, 1, 1, 450, 640, 1.0, 1.3, 1},
                     {K::Bottle, 1, 2, 430, 560, 1.0, 1.2, 1},
                     {K::PottedPlant, 0, 1, 430, 500, 1.0, 1.1, 1}},
                    {K::Apple, K::Orange, K::Cup, K::Bottle, K::Gift, K::Shell, K::Bread}};
        // Butterfly is alone on layer 3 and its band of 150 to 420 crosses the horizon of 380, so
        // it may overlap objects of the other rows by the looser limit.
        case SceneKind::Garden:
            return {{{K::Sun, 1, 1, 50, 100, 0.8, 0.9, 0},
                     {K::Cloud, 1, 3, 40, 140, 0.8, 1.0, 0},
                     {K::Butterfly, 2, 3, 150, 420, 0.9, 1.2, 3},
                     {K::Bird, 0, 2, 80, 180, 0.7, 0.8, 1},
                     {K::Tree, 1, 2, 350, 420, 1.0, 1.2, 2},
                     {K::Birdhouse, 0, 1, 420, 520, 1.0, 1.1, 2},
                     {K::Bench, 0, 1, 440, 520, 1.0, 1.1, 2},
                     {K::Sunflower, 2, 3, 430, 560, 1.0, 1.2, 2},
                     {K::Tulip, 3, 5, 470, 660, 1.1, 1.5, 2},
                     {K::Flower, 3, 5, 470, 660, 1.1, 1.5, 2},
                     {K::Mushroom, 1, 2, 520, 660, 0.9, 1.2, 2},
                     {K::Bush, 1, 2, 420, 600, 0.9, 1.2, 2},
                     {K::Rabbit, 0, 1, 520, 650, 0.9, 1.0, 2}},
                    {K::Butterfly, K::Mushroom, K::Tulip, K::Flower, K::Rabbit, K::Bird, K::Cat}};
        // With the horizon at the bottom edge there is no ground to stand on, and the bands spread
        // over most of the height. RingedPlanet comes first and so is placed while the picture is
        // still empty.
        case SceneKind::Space:
            return {{{K::RingedPlanet, 1, 1, 120, 500, 1.0, 1.4, 0},
                     {K::Planet, 2, 3, 60, 560, 0.7, 1.4, 0},
                     {K::Moon, 0, 1, 80, 200, 0.8, 0.9, 0},
                     {K::Star, 3, 5, 30, 600, 0.7, 1.1, 0},
                     {K::Comet, 1, 2, 60, 400, 0.9, 1.1, 1},
                     {K::Rocket, 1, 1, 150, 450, 1.1, 1.3, 2},
                     {K::Ufo, 0, 1, 100, 400, 0.9, 1.1, 2},
                     {K::Satellite, 1, 1, 80, 450, 0.9, 1.1, 2},
                     {K::Astronaut, 1, 1, 200, 500, 1.1, 1.3, 2}},
                    {K::Star, K::Planet, K::Comet, K::Ufo, K::Satellite}};
        // Fish, Jellyfish and Submarine stay at y 440 or above; the other rows have bands from 570
        // to 660, around the sea floor that starts at 580.
        case SceneKind::Underwater:
            return {{{K::Fish, 4, 6, 80, 440, 0.8, 1.2, 2},
                     {K::Jellyfish, 1, 2, 60, 300, 0.9, 1.1, 1},
                     {K::Submarine, 0, 1, 140, 300, 1.0, 1.1, 1},
                     {K::Seaweed, 2, 4, 570, 650, 0.9, 1.2, 3},
                     {K::Coral, 1, 3, 580, 650, 0.9, 1.2, 3},
                     {K::Rock, 1, 2, 600, 660, 0.8, 1.1, 3},
                     {K::Starfish, 1, 2, 600, 655, 0.9, 1.1, 4},
                     {K::Shell, 1, 2, 610, 660, 0.8, 1.0, 4},
                     {K::Crab, 0, 1, 610, 660, 0.8, 1.0, 4}},
                    {K::Fish, K::Starfish, K::Shell, K::Jellyfish, K::Crab}};
        // Windmill and Tree bands start at 350, slightly above the horizon of 360, and Barn starts
        // right on it. The animals come last and have to fit around the buildings and haystacks.
        case SceneKind::Farm:
            return {{{K::Sun, 1, 1, 60, 110, 0.9, 1.0, 0},
                     {K::Cloud, 2, 3, 40, 160, 0.8, 1.1, 0},
                     {K::Bird, 0, 2, 70, 200, 0.7, 0.8, 1},
                     {K::Barn, 1, 1, 360, 380, 1.1, 1.2, 2},
                     {K::Windmill, 0, 1, 350, 370, 0.9, 1.0, 2},
                     {K::Tree, 1, 2, 350, 400, 0.9, 1.0, 2},
                     {K::Haystack, 1, 2, 430, 520, 0.9, 1.1, 3},
                     {K::Tractor, 0, 1, 450, 560, 1.0, 1.1, 3},
                     {K::Cow, 1, 2, 480, 620, 1.0, 1.2, 3},
                     {K::Sheep, 1, 2, 480, 640, 1.0, 1.2, 3},
                     {K::Pig, 1, 1, 520, 650, 1.0, 1.2, 3},
                     {K::Chicken, 1, 3, 540, 660, 1.0, 1.3, 3}},
                    {K::Chicken, K::Pig, K::Sheep, K::Bird, K::Cloud, K::Haystack, K::Flower}};
        // The counts add up to between 10 and 25 objects tried, which makes this a crowded recipe
        // where later rows are more likely to be refused.
        case SceneKind::Forest:
            return {{{K::Sun, 0, 1, 50, 100, 0.8, 0.9, 0},
                     {K::Cloud, 1, 2, 40, 140, 0.8, 1.0, 0},
                     {K::Bird, 0, 2, 70, 180, 0.7, 0.8, 1},
                     {K::PineTree, 3, 5, 380, 560, 1.0, 1.5, 2},
                     {K::Tree, 1, 3, 390, 600, 1.0, 1.3, 2},
                     {K::Tent, 0, 1, 470, 560, 1.0, 1.1, 2},
                     {K::Log, 1, 1, 520, 640, 1.0, 1.2, 2},
                     {K::Rock, 1, 2, 500, 650, 0.8, 1.1, 2},
                     {K::Mushroom, 2, 3, 520, 660, 0.9, 1.3, 2},
                     {K::Owl, 0, 1, 480, 620, 1.0, 1.1, 2},
                     {K::Fox, 0, 1, 540, 650, 1.0, 1.1, 2},
                     {K::Rabbit, 0, 1, 540, 650, 0.9, 1.0, 2},
                     {K::Bush, 1, 2, 450, 640, 0.9, 1.2, 2}},
                    {K::Mushroom, K::Owl, K::Rabbit, K::Bird, K::Fox, K::Butterfly, K::Bush}};
        // Towers are anchored at 338 to 342, well above this scene's horizon of 420, unlike the
        // houses in Town, whose band sits on the horizon. Ufo and Gift have no row and borrow one
        // when picked as extras.
        case SceneKind::CityNight:
            return {{{K::Moon, 1, 1, 70, 120, 0.9, 1.0, 0},
                     {K::Star, 2, 4, 30, 200, 0.5, 0.7, 0},
                     {K::Tower, 4, 5, 338, 342, 1.05, 1.25, 2},
                     {K::Balloon, 0, 1, 100, 160, 0.7, 0.8, 1},
                     {K::Car, 2, 3, 512, 540, 1.0, 1.1, 3},
                     {K::Bus, 0, 1, 515, 530, 1.0, 1.05, 3},
                     {K::StreetLamp, 2, 3, 580, 610, 0.9, 1.0, 4},
                     {K::Bench, 0, 1, 600, 640, 0.9, 1.0, 4},
                     {K::Cat, 0, 1, 610, 650, 0.8, 0.9, 4}},
                    {K::Star, K::Ufo, K::Cat, K::Balloon, K::Car, K::Gift}};
        // Star is an extra without a row here, so its height comes from whichever row is borrowed.
        case SceneKind::Winter:
            return {{{K::Sun, 0, 1, 60, 100, 0.8, 0.9, 0},
                     {K::Cloud, 1, 3, 40, 150, 0.8, 1.1, 0},
                     {K::Bird, 0, 2, 70, 200, 0.7, 0.8, 1},
                     {K::House, 1, 2, 380, 440, 0.9, 1.1, 2},
                     {K::SnowPine, 3, 5, 390, 640, 0.9, 1.4, 2},
                     {K::Snowman, 1, 2, 480, 640, 0.9, 1.1, 2},
                     {K::Gift, 1, 2, 540, 650, 0.9, 1.1, 2},
                     {K::Rabbit, 0, 1, 520, 650, 0.9, 1.0, 2},
                     {K::Rock, 0, 1, 520, 650, 0.8, 1.0, 2},
                     {K::Fox, 0, 1, 520, 650, 0.9, 1.0, 2}},
                    {K::Gift, K::Bird, K::Rabbit, K::Snowman, K::Cloud, K::Star}};
    }
    return {};
}

// Runs before any object is made, so its draws come first in the sequence. The number of draws
// differs between kinds, because colours given directly through H use none.
void Backdrop(Scene& s, Rng& rng) {
    auto pick = [&](std::initializer_list<uint32_t> list) {
        std::vector<uint32_t> v(list);
        return H(rng.Pick(v));
    };
    switch (s.kind) {
        case SceneKind::Landscape:
        case SceneKind::Garden:
        case SceneKind::Farm:
            s.horizon = s.kind == SceneKind::Garden ? 380 : 360;
            s.skyTop = pick({0x6EC3F2, 0x7FB8F0, 0x8ED0F5});
            s.skyBottom = pick({0xDDF3FB, 0xFCEBD2, 0xE6F6FF});
            s.groundFar = pick({0x9ED36A, 0x8CCB66, 0xB2D86A});
            // Derived from the far colour just picked, so the two ends of the ground always match;
            // the order of these lines matters.
            s.groundNear = s.groundFar.Darker(0.18);
            s.detail = pick({0xFBF7EE, 0xF2E2C2, 0xC98A55});
            break;
        case SceneKind::Town:
            s.horizon = 340;
            s.skyTop = pick({0x6EC3F2, 0x8ED0F5});
            s.skyBottom = pick({0xE6F6FF, 0xFCEBD2});
            s.groundFar = H(0xD8D2C8);
            s.groundNear = H(0x7A7A86);
            s.detail = H(0x8CCB66);
            break;
        case SceneKind::Seaside:
            s.horizon = 300;
            s.skyTop = pick({0x5EB8F0, 0x7FC8F5, 0xF7A86A});
            s.skyBottom = pick({0xDDF3FB, 0xFDE7C8});
            s.detail = pick({0x3FA8D8, 0x2F98C8, 0x4AB8D0});
            s.groundFar = H(0xF7DFA0);
            s.groundNear = H(0xEFC878);
            break;
        case SceneKind::Room:
            s.horizon = 470;
            s.skyTop = pick({0xF6E3C8, 0xDCEBF2, 0xF2DCE2, 0xE2F0D8});
            s.skyBottom = s.skyTop.Darker(0.06);
            s.detail = pick({0xFFFFFF, 0xE8A85A, 0x8AB8D8, 0xD88AA8});
            s.groundFar = pick({0xC98A55, 0xB87A4A, 0xD8A070});
            s.groundNear = s.groundFar.Darker(0.15);
            break;
        case SceneKind::Kitchen:
            s.horizon = 400;
            s.skyTop = pick({0xFBF2DC, 0xE8F4F2, 0xFCE8E0});
            s.skyBottom = s.skyTop.Darker(0.05);
            s.detail = pick({0x8AC8D8, 0xF2B8A0, 0xA8D8A0});
            s.groundFar = pick({0xE8574A, 0x4A8FE8, 0x5DB07A, 0xF2A03E});
            s.groundNear = s.groundFar.Darker(0.12);
            break;
        case SceneKind::Space:
            // Equal to Scene::kHeight, which leaves no room for ground below the horizon.
            s.horizon = 666;
            s.skyTop = pick({0x1A1440, 0x141A48, 0x201038});
            s.skyBottom = pick({0x3A2A78, 0x2A3A7A, 0x4A2A6A});
            s.detail = pick({0xE86AA6, 0x4EC1B5, 0x9A6AD8});
            s.groundFar = pick({0x4A8FE8, 0xF28A4E});
            s.groundNear = pick({0xB8B0C8, 0xC8B8A0});
            break;
        case SceneKind::Underwater:
            s.horizon = 580;
            s.skyTop = pick({0x4AC8E0, 0x5AD0D8});
            s.skyBottom = pick({0x1A5A9A, 0x1A4A8A});
            s.groundFar = H(0xF2D8A0);
            s.groundNear = H(0xD8B878);
            s.detail = H(0xFFFFFF);
            break;
        case SceneKind::Forest:
            s.horizon = 390;
            s.skyTop = pick({0x8ED0E8, 0xF7C8A0, 0xA8D8F0});
            s.skyBottom = pick({0xF2F6DC, 0xFCE8D0});
            s.groundFar = pick({0x6AAE5A, 0x5A9E52});
            s.groundNear = s.groundFar.Darker(0.2);
            s.detail = H(0xF7D84A);
            break;
        case SceneKind::CityNight:
            s.horizon = 420;
            s.skyTop = pick({0x101838, 0x1A1440});
            s.skyBottom = pick({0x4A3A7A, 0x3A4A8A});
            s.groundFar = H(0x5A5A6A);
            s.groundNear = H(0x3A3A48);
            s.detail = H(0xFFE27A);
            break;
        case SceneKind::Winter:
            s.horizon = 370;
            s.skyTop = pick({0x9ACDEB, 0xB8D8F0, 0x8AB8E0});
            s.skyBottom = pick({0xF2F8FC, 0xE8F0F8});
            s.groundFar = H(0xF4F8FC);
            s.groundNear = H(0xD8E6F2);
            s.detail = H(0xFFFFFF);
            break;
    }
}

// Measures the shared area against the smaller box, so a small object cannot vanish into a large
// one unnoticed: a 20 x 20 box fully inside a 200 x 100 box gives 400 / 400 = 1.0, not 0.02. An
// empty box also gives 1.0 and is therefore refused by Place.
double Overlap(const PixelRect& a, const PixelRect& b) {
    PixelRect i = a.Intersect(b);
    long smaller = std::min(a.Area(), b.Area());
    return smaller > 0 ? static_cast<double>(i.Area()) / smaller : 1.0;
}

// Finds an anchor for one object where it does not crowd the others; false when the
// scene has no room left for it.
bool Place(SceneObject& o, const Spawn& sp, Rng& rng, const std::vector<SceneObject>& placed,
           double maxOverlap) {
    const PixelRect picture{0, 0, Scene::kWidth, Scene::kHeight};
    // The cap ends the search in a crowded scene. Each attempt uses three draws, for y, scale and
    // x, so failed attempts also advance the generator.
    for (int attempt = 0; attempt < 40; ++attempt) {
        o.y = rng.Range(sp.y0, sp.y1);
        // t runs from 0 at the far edge to 1 at the near edge; a band without height uses 0.5 and
        // avoids dividing by zero.
        double t = sp.y1 > sp.y0 ? (o.y - sp.y0) / (sp.y1 - sp.y0) : 0.5;
        // The table scales are thus a lower bound: 0.95 from the table ends up between about 1.0
        // and 1.14.
        o.scale = (sp.s0 + (sp.s1 - sp.s0) * t) * rng.Range(1.05, 1.2);
        o.x = rng.Range(40, Scene::kWidth - 40);
        PixelRect b = o.Bounds();
        // A box may stick out by at most 8 pixels on the left or right.
        if (b.x < -8 || b.Right() > Scene::kWidth + 8) continue;
        // Off layer 0, a box must start at least 4 pixels below the top edge. The bottom edge has
        // no such test; the next line merely asks that some part of the box is in the picture.
        if (b.y < 4 && o.layer != 0) continue;
        if (!b.Intersect(picture).Area()) continue;
        bool ok = true;
        for (const SceneObject& other : placed) {
            // Visible objects pass 0.3, giving limits of 0.3 within a layer and 0.55 across
            // layers. Extras pass 0.02, giving 0.02 and 0.27.
            double limit = other.layer == o.layer ? maxOverlap : maxOverlap + 0.25;
            if (Overlap(b, other.Bounds()) > limit) {
                ok = false;
                break;
            }
        }
        if (ok) return true;
    }
    // `o` still holds the position of the last failed attempt, so the caller must drop it.
    return false;
}

}  // namespace

// The names are indexed by the enum value, so their order must match SceneKind, and a new kind
// needs its name at the same position.
const char* ToString(SceneKind kind) {
    static const char* kNames[] = {"Landscape", "Town",   "Seaside",   "Room",
                                   "Kitchen",   "Garden", "Space",     "Underwater",
                                   "Farm",      "Forest", "CityNight", "Winter"};
    return kNames[static_cast<int>(kind)];
}

Scene SceneComposer::Compose(SceneKind kind, uint64_t seed) {
    Scene scene;
    scene.kind = kind;
    scene.seed = seed;
    Rng rng(seed);
    Backdrop(scene, rng);
    Recipe recipe = RecipeFor(kind);
    std::vector<SceneObject> placed;
    for (const Spawn& sp : recipe.spawns) {
        int count = rng.Int(sp.minCount, sp.maxCount);
        for (int i = 0; i < count; ++i) {
            SceneObject o;
            o.kind = sp.kind;
            o.layer = sp.layer;
            Paint(o, rng);
            // Kinds that are not asymmetric skip the draw, because && stops before Chance. The
            // object is fully set up before Place, which reads its layer and asks for its bounds.
            o.mirrored = ObjectPainter::Asymmetric(o.kind) && rng.Chance(0.5);
            // An object that finds no room is left out without another try, so a scene can hold
            // fewer than minCount of a kind.
            if (Place(o, sp, rng, placed, 0.3)) placed.push_back(o);
        }
    }
    // Extra objects for "added" differences go into free room only, so that adding one
    // never hides part of another.
    int extras = 0;
    // Stops at 8 extras or after 40 picks, whichever comes first, so a full scene may end up with
    // few extras or none.
    for (int attempt = 0; attempt < 40 && extras < 8; ++attempt) {
        ObjectKind k = rng.Pick(recipe.extras);
        const Spawn* band = nullptr;
        for (const Spawn& sp : recipe.spawns) {
            // Without a break, the last matching row would win if a recipe listed a kind twice.
            if (sp.kind == k) band = &sp;
        }
        // Works on a copy, so changing the kind leaves the recipe intact. A Kite in Landscape has
        // no row; if it borrows the House row it gets anchors from 380 to 470, the House scales
        // and layer 2.
        Spawn sp = band ? *band
                        : recipe.spawns[static_cast<size_t>(
                              rng.Int(0, static_cast<int>(recipe.spawns.size()) - 1))];
        sp.kind = k;
        SceneObject o;
        o.kind = k;
        o.layer = sp.layer;
        o.hidden = true;
        Paint(o, rng);
        // Hidden extras join the same list, so later extras also keep clear of them and several
        // can be shown together.
        if (Place(o, sp, rng, placed, 0.02)) {
            placed.push_back(o);
            ++extras;
        }
    }
    // The list keeps the order of placing, visible objects first and extras at the end; it is not
    // sorted by layer here.
    scene.objects = std::move(placed);
    return scene;
}

}  // namespace picgen
