// The software path's shortcuts draw the same pixels as drawing everything blended: pictures cut
// into opaque, see-through and left-out parts, no clear under a picture covering the canvas, and
// nothing of what a later opaque picture or fill hides.
#include <SDL.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "engine/atlas_cache.h"
#include "engine/painter.h"
#include "engine/runtime.h"
#include "engine/scaled_pictures.h"
#include "engine/scene.h"
#include "engine/sdl_drawing.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "test_support.h"

using namespace engine;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kHalfRed = 0x80FF0000;

// A w x h picture whose pixel (x, y) (from the top left) is `colour(x, y)`.
std::shared_ptr<Texture> picture(int w, int h,
                                 const std::function<std::uint32_t(int, int)>& colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < w; ++x) row[x] = colour(x, y);
    }
    return std::make_shared<Texture>(s, "", true);
}

// Opaque red on the left half, half-transparent red on the next quarter, nothing on the last.
std::uint32_t bands(int x, int /*y*/) { return x < 64 ? kRed : x < 96 ? kHalfRed : 0u; }

bool inside(const PixelRect& r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

std::string text(const std::vector<PixelRect>& rects) {
    std::string s;
    for (const PixelRect& r : rects)
        s += "{" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) +
             "," + std::to_string(r.h) + "}";
    return s;
}

TEST(PictureParts, OpaqueSeeThroughAndLeftOutPartsOfAPicture) {
    auto band = picture(128, 128, bands);
    auto red = picture(128, 128, [](int, int) { return kRed; });
    auto clear = picture(128, 128, [](int, int) { return 0u; });
    // Too small to be worth cutting: one part however it looks.
    auto small = picture(20, 20, [](int x, int) { return x < 10 ? kRed : 0u; });
    const struct {
        Texture* texture;
        PixelRect source;
        const char* opaque;
        const char* seeThrough;
    } cases[] = {
        {band.get(), {0, 0, 128, 128}, "{0,0,64,128}", "{64,0,32,128}"},
        {band.get(), {64, 0, 64, 128}, "", "{0,0,32,128}"},  // parts relative to the source
        {band.get(), {-8, 0, 200, 128}, "{0,0,64,128}", "{64,0,32,128}"},  // clamped
        {red.get(), {0, 0, 128, 128}, "{0,0,128,128}", ""},
        {red.get(), {5, 7, 100, 90}, "{0,0,100,90}", ""},
        {clear.get(), {0, 0, 128, 128}, "", ""},
        {small.get(), {0, 0, 20, 20}, "", "{0,0,20,20}"},
    };
    for (const auto& c : cases) {
        const PictureParts& parts = c.texture->partsOf(c.source);
        EXPECT_EQ(text(parts.opaque), c.opaque) << text({c.source});
        EXPECT_EQ(text(parts.seeThrough), c.seeThrough) << text({c.source});
    }
}

// A soft-edged disc, 300 pixels across (not a whole number of cutting squares): every pixel
// that shows lies in exactly one part, opaque parts hold opaque pixels only, and most of the
// disc is copied without blending.
TEST(PictureParts, EveryPixelThatShowsIsInOnePartAndOpaquePartsAreOpaque) {
    const int size = 300;
    auto alphaAt = [](int x, int y) {
        double d = std::hypot(x + 0.5 - 150, y + 0.5 - 150);
        return d < 120 ? 255 : d < 140 ? static_cast<int>(255 * (140 - d) / 20) : 0;
    };
    auto disc = picture(size, size, [&](int x, int y) {
        return (static_cast<std::uint32_t>(alphaAt(x, y)) << 24) | 0x3366CC;
    });
    const PictureParts& parts = disc->partsOf(PixelRect{0, 0, size, size});
    long opaqueArea = 0;
    for (const PixelRect& r : parts.opaque) opaqueArea += static_cast<long>(r.w) * r.h;
    EXPECT_GT(opaqueArea, 3.14 * 120 * 120 * 0.7);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int in = 0;
            bool inOpaque = false;
            for (const PixelRect& r : parts.opaque) in += inside(r, x, y) ? (inOpaque = true) : 0;
            for (const PixelRect& r : parts.seeThrough) in += inside(r, x, y);
            ASSERT_LE(in, 1) << x << "," << y;
            if (alphaAt(x, y) > 0) {
                ASSERT_EQ(in, 1) << x << "," << y;
            }
            if (inOpaque) {
                ASSERT_EQ(alphaAt(x, y), 255) << x << "," << y;
            }
        }
}

Frame smallRed() {
    Frame f;
    f.name = "small.png";
    f.texture = picture(8, 8, [](int, int) { return kRed; });
    f.width = f.sourceWidth = f.height = f.sourceHeight = 8;
    return f;
}

class DrawingShortcutsTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = Scene::create();
        host().runScene(scene_);
    }
    // The pixel under design point (x, y) of the 768 x 1024 screen.
    std::uint32_t at(float x, float y) {
        return host().pixelAt(static_cast<int>(x), static_cast<int>(1024 - y));
    }
    Scene* scene_ = nullptr;
};

// What SDL's blending makes of `top` over the opaque `under`: what the cut parts must give.
std::uint32_t blended(std::uint32_t top, std::uint32_t under) {
    SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    *static_cast<std::uint32_t*>(a->pixels) = top;
    *static_cast<std::uint32_t*>(b->pixels) = under;
    SDL_SetSurfaceBlendMode(a, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(a, nullptr, b, nullptr);
    std::uint32_t p = *static_cast<std::uint32_t*>(b->pixels);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return p;
}

TEST_F(DrawingShortcutsTest, ACutPictureDrawsWhatBlendingItWholeWould) {
    scene_->addChild(ColorLayer::create(Color(0, 255, 0)), 0);
    auto band = picture(128, 128, bands);
    Frame frame;
    frame.name = "band.png";
    frame.texture = band;
    frame.width = frame.sourceWidth = 128;
    frame.height = frame.sourceHeight = 128;
    AtlasCache::shared().addFrame(frame, "test");
    Sprite* node = Sprite::createWithFrameName("band.png");
    node->setAnchorPoint(Vec2(0, 0));
    node->setPosition(100, 100);  // pixels 100..227 across, rows 796..923 down
    scene_->addChild(node, 1);
    ASSERT_FALSE(band->partsOf(PixelRect{0, 0, 128, 128}).opaque.empty());
    for (float y : {101.0f, 160.0f, 227.0f}) {
        EXPECT_EQ(at(100, y), kRed);
        EXPECT_EQ(at(163, y), kRed);
        EXPECT_EQ(at(164, y), blended(kHalfRed, kGreen));
        EXPECT_EQ(at(195, y), blended(kHalfRed, kGreen));
        EXPECT_EQ(at(196, y), kGreen);
        EXPECT_EQ(at(227, y), kGreen);
    }
    // Faded, the opaque part is blended too, as an opaque picture too small to cut is.
    node->setOpacity(128);
    AtlasCache::shared().addFrame(smallRed(), "test");
    Sprite* whole = Sprite::createWithFrameName("small.png");
    whole->setPosition(400, 400);
    whole->setOpacity(128);
    scene_->addChild(whole, 1);
    ASSERT_EQ(text(whole->getFrame()->texture->partsOf(PixelRect{0, 0, 8, 8}).opaque), "{0,0,8,8}");
    EXPECT_EQ(at(120, 160), at(400, 400));
    EXPECT_NE(at(120, 160), kRed);
    EXPECT_EQ(at(200, 160), kGreen);
}

// A frame starts black unless an opaque picture or fill covers the whole canvas; one that
// falls half a pixel short does not count as a cover.
TEST_F(DrawingShortcutsTest, NothingOfTheLastFrameShowsWhereNothingIsDrawn) {
    ColorLayer* cover = ColorLayer::create(Color(0, 255, 0));
    scene_->addChild(cover, 0);
    EXPECT_EQ(host().pixelAt(0, 500), kGreen);
    cover->setPositionX(0.5f);  // its left edge rounds to pixel 1
    EXPECT_EQ(host().pixelAt(0, 500), 0xFF000000u);
    EXPECT_EQ(host().pixelAt(1, 500), kGreen);
    cover->setPositionX(0);
    EXPECT_EQ(host().pixelAt(0, 500), kGreen);
    cover->setVisible(false);
    EXPECT_EQ(host().pixelAt(0, 500), 0xFF000000u);
}

// Clips its children to its content.
class Clipper : public Node {
  public:
    bool clipsChildren() const override { return true; }
};

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(DrawingShortcutsTest, TheShortcutsDrawTheSamePixelsAsBlendingEverythingWhole) {
    testsupport::TempFolder shots{"passant-engine-test"};
    auto addFrame = [](const char* name, std::shared_ptr<Texture> texture) {
        Frame f;
        f.name = name;
        f.texture = texture;
        f.width = f.sourceWidth = texture->getWidth();
        f.height = f.sourceHeight = texture->getHeight();
        AtlasCache::shared().addFrame(f, "test");
    };
    addFrame("band.png", picture(128, 128, bands));
    addFrame("disc.png", picture(300, 300, [](int x, int y) {
                 double d = std::hypot(x + 0.5 - 150, y + 0.5 - 150);
                 auto a = static_cast<std::uint32_t>(d < 120 ? 255 : d < 140 ? 12 * (140 - d) : 0);
                 return (a << 24) | static_cast<std::uint32_t>(x * 0x10000 / 300 + y / 2);
             }));
    addFrame("grain.png", picture(768, 1024, [](int x, int y) {
                 return 0xFF000000u | static_cast<std::uint32_t>((x * 37 + y * 11) % 255) << 8;
             }));
    auto add = [this](Node* parent, const char* frame, float x, float y, float scale, int z) {
        Sprite* s = Sprite::createWithFrameName(frame);
        s->setPosition(x, y);
        s->setScale(scale);
        parent->addChild(s, z);
        return s;
    };
    add(scene_, "grain.png", 384, 512, 1, 0);  // covers the canvas
    add(scene_, "disc.png", 300, 600, 1.37f, 1)->setFlippedX(true);
    add(scene_, "band.png", 330, 640, 2.1f, 2);  // hides part of the disc
    ColorLayer* wash = ColorLayer::create(Color(0, 0, 255, 90), 500, 200);
    wash->setPosition(100, 150);
    scene_->addChild(wash, 3);
    ColorLayer* solid = ColorLayer::create(Color(250, 250, 0), 300, 300);
    solid->setPosition(400, 100);  // hides the grain and part of the wash
    scene_->addChild(solid, 4);
    Node* clip = engine::createNode<Clipper>();
    clip->setContentSize(Size(200, 200));
    clip->setPosition(500, 700);
    scene_->addChild(clip, 5);
    add(clip, "disc.png", 100, 100, 1, 0);
    add(clip, "band.png", 0, 60, 1.6f, 1)->setRotation(180);
    add(scene_, "band.png", 150, 300, 1.2f, 6)->setRotation(30);

    std::string cut = shots.path() + "/cut.png", whole = shots.path() + "/whole.png";
    host().drawFrame();
    ASSERT_TRUE(host().saveScreenshot(cut));
    SdlDrawing::setCutting(false);
    host().drawFrame();
    bool saved = host().saveScreenshot(whole);
    SdlDrawing::setCutting(true);
    ASSERT_TRUE(saved);
    EXPECT_EQ(fileBytes(cut), fileBytes(whole));
}

// A turned picture is resampled once to its size on screen; the frames after only turn it.
TEST_F(DrawingShortcutsTest, ATurnedPictureIsResampledOnceForItsSize) {
    Frame f;
    f.name = "band.png";
    f.texture = picture(128, 128, bands);
    f.width = f.sourceWidth = f.height = f.sourceHeight = 128;
    AtlasCache::shared().addFrame(f, "test");
    ScaledPictures::shared().clear();
    Sprite* turned = Sprite::createWithFrameName("band.png");
    turned->setPosition(400, 500);
    turned->setScale(1.5f);
    scene_->addChild(turned);
    for (float degrees : {10.0f, 20.0f, 30.0f}) {
        turned->setRotation(degrees);
        host().drawFrame();
        EXPECT_EQ(ScaledPictures::shared().size(), 1u) << degrees;
    }
    EXPECT_EQ(ScaledPictures::shared().bytes(), 192u * 192 * 4);
    std::uint32_t centre = at(400, 500);  // where the opaque and the half-transparent red meet
    EXPECT_EQ(centre & 0xFFFF, 0u);
    EXPECT_GT((centre >> 16) & 0xFF, 0x80u);
}

// A command under a later opaque one is drawn in strips around what that one hides, each
// clipped within its own clip; under a see-through one it is drawn whole.
TEST_F(DrawingShortcutsTest, WhatALaterOpaqueFillHidesIsLeftOut) {
    struct Call {
        bool clipped;
        PixelRect clip;
        Color colour;
    };
    struct Recorder : DrawingBackend {
        std::vector<Call> calls;
        int clears = 0;
        bool clipped = false;
        PixelRect clip;
        void clear() override { ++clears; }
        void setClip(const PixelRect* r) override {
            clipped = r != nullptr;
            if (r) clip = *r;
        }
        void drawPicture(Texture&, const PixelRect&, const Rect&, const Affine&, float,
                         Color) override {}
        void fillRect(const Rect&, const Affine&, Color c, float) override {
            calls.push_back(Call{clipped, clip, c});
        }
        bool drawsOnProcessor() const override { return true; }
    } recorder;
    ColorLayer* under = ColorLayer::create(Color(255, 0, 0), 400, 400);
    under->setPosition(100, 100);  // pixels 100..500 across, 524..924 down
    scene_->addChild(under, 0);
    ColorLayer* over = ColorLayer::create(Color(0, 255, 0), 200, 200);
    over->setPosition(200, 200);  // pixels 200..400 across, 624..824 down
    scene_->addChild(over, 1);
    Painter painter(recorder, runtime().getView());
    DisplayList list;
    painter.record(scene_, list);
    painter.replay(list);
    EXPECT_EQ(recorder.clears, 1);
    ASSERT_EQ(recorder.calls.size(), 5u);
    long stripArea = 0;
    for (int i = 0; i < 4; ++i) {
        const Call& c = recorder.calls[i];
        EXPECT_EQ(c.colour, Color(255, 0, 0));
        ASSERT_TRUE(c.clipped);
        // Within the red square (and a pixel of rounding), never into the green one.
        EXPECT_GE(c.clip.x, 99);
        EXPECT_LE(c.clip.x + c.clip.w, 501);
        EXPECT_GE(c.clip.y, 523);
        EXPECT_LE(c.clip.y + c.clip.h, 925);
        bool apart = c.clip.x + c.clip.w <= 200 || c.clip.x >= 400 || c.clip.y + c.clip.h <= 624 ||
                     c.clip.y >= 824;
        EXPECT_TRUE(apart) << c.clip.x << "," << c.clip.y << " " << c.clip.w << "x" << c.clip.h;
        stripArea += static_cast<long>(c.clip.w) * c.clip.h;
    }
    EXPECT_GE(stripArea, 400L * 400 - 200 * 200);
    EXPECT_EQ(recorder.calls[4].colour, Color(0, 255, 0));
    EXPECT_FALSE(recorder.calls[4].clipped);

    over->setOpacity(254);
    recorder.calls.clear();
    painter.record(scene_, list);
    painter.replay(list);
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_FALSE(recorder.calls[0].clipped);
}

}  // namespace
