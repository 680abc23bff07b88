/*
 * Covers SpriteRegistry from both sides: loading definitions from JSON, and registering and
 * looking them up in code. The loading tests write small files into a temporary folder and then
 * check either the parsed definitions or the error text. A failed load must leave the registry as
 * it was, and unknown names must resolve to a placeholder with one warning per name. The last test
 * loads the game's own sprites.json and checks that the names the game needs are there.
 */
#include "platform/render/sprite.h"

#include <gtest/gtest.h>

#include "platform/core/asset_paths.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "tests/platform/render/test_files.h"

using namespace platform;

namespace {

// Uses its own registry rather than the shared instance, so definitions and already given warnings
// do not carry over between tests.
class SpriteRegistryTest : public ::testing::Test {
 protected:
  SpriteRegistry registry;
  halvorn_test::TempFolder folder;
};

// The coin uses the file's 50 pixels per unit, so 20 x 10 becomes 0.4 x 0.2; the barrel overrides
// it with 100, so 10 x 40 becomes 0.1 x 0.4. The last two hex digits are alpha, and a list of
// three numbers gets alpha 1. No hero.png is ever written: loading only works out its path.
TEST_F(SpriteRegistryTest, LoadsShapesWithFileDefaultsAndResolvesImagesBesideTheFile) {
  registry.LoadFromFile(folder.Write("sprites.json", R"({
    "pixelsPerUnit": 50,
    "sprites": [
      { "name": "coin", "shape": "Circle", "color": "#FFD23F80", "size": [20, 10] },
      { "name": "barrel", "shape": "Rect", "color": [0.5, 0.25, 1], "size": [10, 40], "pivot": [0.5, 0.1],
        "pixelsPerUnit": 100 },
      { "name": "hero", "shape": "Image", "image": "images/hero.png", "size": [64, 64] }
    ] })"));
  ASSERT_EQ(registry.Count(), 3u);
  const SpriteDef* coin = registry.Find("coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->shape, SpriteShape::Circle);
  EXPECT_NEAR(coin->color.r, 1.0f, 1e-6f);
  EXPECT_NEAR(coin->color.g, 0xD2 / 255.0f, 1e-6f);
  EXPECT_NEAR(coin->color.a, 0x80 / 255.0f, 1e-6f);
  EXPECT_EQ(coin->Size(), Vector2(0.4f, 0.2f)) << "pixels over the file's pixels per unit";
  const SpriteDef* barrel = registry.Find("barrel");
  ASSERT_NE(barrel, nullptr);
  EXPECT_EQ(barrel->Size(), Vector2(0.1f, 0.4f));
  EXPECT_EQ(barrel->pivot, Vector2(0.5f, 0.1f));
  EXPECT_EQ(barrel->color, Color(0.5f, 0.25f, 1.0f, 1.0f));
  const SpriteDef* hero = registry.Find("hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(std::filesystem::path(hero->image), (folder.Path() / "images" / "hero.png").lexically_normal());
}

// A file that must be refused; name becomes part of the test name.
struct BadFile {
  const char* name;
  const char* json;
  const char* message;  // part of the error
};

class SpriteFileErrorTest : public ::testing::TestWithParam<BadFile> {};

// The error must name both the file and the problem. Only FormatException is caught, so an
// exception of another type fails the test.
TEST_P(SpriteFileErrorTest, RefusesTheWholeFileWithAClearMessage) {
  SpriteRegistry registry;
  registry.Register({.name = "kept", .shape = SpriteShape::Rect});
  halvorn_test::TempFolder folder;
  const auto path = folder.Write("sprites.json", GetParam().json);
  try {
    registry.LoadFromFile(path);
    FAIL() << "a malformed file was accepted";
  } catch (const FormatException& e) {
    EXPECT_NE(std::string(e.what()).find("sprites.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
  // Nothing half-loaded: the good sprite before the bad one is not there either.
  EXPECT_EQ(registry.Count(), 1u);
  EXPECT_TRUE(registry.Contains("kept"));
  EXPECT_FALSE(registry.Contains("good"));
}

constexpr const char* kGood = R"({ "name": "good", "shape": "Rect", "size": [1, 1] })";

// Where a good entry comes before the bad one, a loader that registered sprites while reading
// would leave "good" behind. NoList expects the complaint about the unknown key, not about the
// absent list, so a misspelt key is what gets reported. Duplicate is an error within one file,
// although Register replaces a definition by name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteFileErrorTest,
    ::testing::Values(
        BadFile{"NotJson", R"({ "sprites": [ )", "not valid JSON"},
        BadFile{"NoList", R"({ "sprite": [] })", "unknown key 'sprite'"},
        BadFile{"UnknownShape", R"({ "sprites": [ { "name": "good", "shape": "Rect", "size": [1, 1] },
                  { "name": "hex", "shape": "Hexagon", "size": [1, 1] } ] })",
                "unknown shape 'Hexagon'"},
        BadFile{"MissingSize", R"({ "sprites": [ { "name": "good", "shape": "Rect", "size": [1, 1] },
                  { "name": "a", "shape": "Rect" } ] })",
                "sprite 'a': 'size' is missing"},
        BadFile{"ZeroSize", R"({ "sprites": [ { "name": "a", "shape": "Rect", "size": [0, 4] } ] })",
                "'size' must be above zero"},
        BadFile{"MisspeltKey", R"({ "sprites": [ { "name": "a", "shape": "Rect", "size": [1, 1], "colour": "#FFF" } ] })",
                "unknown key 'colour'"},
        BadFile{"BadColour", R"({ "sprites": [ { "name": "a", "shape": "Rect", "size": [1, 1], "color": "#GG0000" } ] })",
                "'color' must be"},
        BadFile{"Duplicate", R"({ "sprites": [ { "name": "good", "shape": "Rect", "size": [1, 1] },
                  { "name": "good", "shape": "Circle", "size": [1, 1] } ] })",
                "defined twice"},
        BadFile{"ImageUpwards", R"({ "sprites": [ { "name": "a", "shape": "Image", "size": [1, 1],
                  "image": "../../etc/passwd" } ] })",
                "inside the assets folder"},
        BadFile{"ImageAbsolute", R"({ "sprites": [ { "name": "a", "shape": "Image", "size": [1, 1],
                  "image": "/etc/passwd" } ] })",
                "inside the assets folder"},
        BadFile{"ImageOnAShape", R"({ "sprites": [ { "name": "a", "shape": "Rect", "size": [1, 1], "image": "x.png" } ] })",
                "only for the Image shape"},
        BadFile{"NameNotString", R"({ "sprites": [ { "name": 3, "shape": "Rect", "size": [1, 1] } ] })",
                "'name' must be a string"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteRegistryTest, AMissingFileIsAClearError) {
  EXPECT_THROW(registry.LoadFromFile(folder.Path() / "nothing.json"), FormatException);
  EXPECT_EQ(registry.Count(), 0u);
}

// Find returns null for an unknown name, while Resolve hands out the shared placeholder itself,
// hence the address comparison. Both count towards the same warning: three lookups of ghost give
// one line, and phantom adds the second.
TEST_F(SpriteRegistryTest, AnUnknownNameWarnsOncePerNameAndDrawsAsMagenta) {
  Log::Capture log;
  EXPECT_EQ(registry.Find("ghost"), nullptr);
  EXPECT_EQ(registry.Find("ghost"), nullptr);
  const SpriteDef& drawn = registry.Resolve("ghost");
  EXPECT_EQ(log.Count(LogLevel::Warning, "'ghost'"), 1);
  EXPECT_EQ(&drawn, &registry.Placeholder());
  EXPECT_EQ(drawn.color, Color(1.0f, 0.0f, 1.0f, 1.0f));
  registry.Resolve("phantom");
  EXPECT_EQ(log.Count(LogLevel::Warning, "is not defined"), 2);
  // Defining it later ends the placeholder without more warnings.
  registry.Register({.name = "ghost", .shape = SpriteShape::Circle});
  EXPECT_EQ(registry.Resolve("ghost").shape, SpriteShape::Circle);
  EXPECT_EQ(log.Count(LogLevel::Warning, "is not defined"), 2);
}

// Each refused definition has one flaw: no name, a zero width, zero pixels per unit, or an Image
// shape without an image. Replacing a definition leaves the count at 1, but the revision still has
// to grow.
TEST_F(SpriteRegistryTest, RegisterRefusesDefinitionsThatCannotBeDrawnAndReplacesByName) {
  EXPECT_THROW(registry.Register({.name = ""}), ArgumentException);
  EXPECT_THROW(registry.Register({.name = "a", .pixelSize = {0.0f, 1.0f}}), ArgumentException);
  EXPECT_THROW(registry.Register({.name = "a", .pixelsPerUnit = 0.0f}), ArgumentException);
  EXPECT_THROW(registry.Register({.name = "a", .shape = SpriteShape::Image}), ArgumentException);
  EXPECT_EQ(registry.Count(), 0u);
  const uint64_t before = registry.Revision();
  registry.Register({.name = "a", .color = Color::Red()});
  registry.Register({.name = "a", .color = Color::Blue()});
  EXPECT_EQ(registry.Count(), 1u);
  EXPECT_EQ(registry.Find("a")->color, Color::Blue());
  EXPECT_GT(registry.Revision(), before);
}

// The game's art is data: every sprite the game's parts ask for is defined.
TEST(ShippedSprites, DefineEveryShapeTheGameDraws) {
  SpriteRegistry registry;
  registry.LoadFromFile(AssetPath("sprites.json"));
  // This list is kept by hand, so a new sprite name used by the game has to be added here to be
  // covered. EXPECT rather than ASSERT reports all absent names in one run.
  for (const char* name : {"character_chest", "character_legs", "tower", "tower_barrel", "enemy_body", "enemy_shadow",
                           "boss_body", "boss_shadow", "coin", "physics_coin", "projectile", "cannon_kernel", "ground",
                           "wall", "background", "particle"}) {
    EXPECT_TRUE(registry.Contains(name)) << name;
  }
}

}  // namespace
