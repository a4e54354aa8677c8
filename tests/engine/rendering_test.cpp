#include <fstream>
#include <iterator>

#include "engine/atlas_cache.h"
#include "engine/canvas.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/painter.h"
#include "engine/resources.h"
#include "engine/scaled_pictures.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "test_pictures.h"
#include "test_support.h"

using namespace engine;
using enginetest::Block;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

class RenderingTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::shared().setRoot(pictures_.path());
        Resources::shared().setSearchPaths({"images", "fonts"});
        std::string images = pictures_.path() + "/images";
        mkdir(images.c_str(), 0700);
        enginetest::writePicture(images + "/red.png", 10, 10, {{0, 0, 10, 10, kRed}});
        // Left half green, right half blue.
        enginetest::writePicture(images + "/pair.png", 40, 20,
                                 {{0, 0, 20, 20, kGreen}, {20, 0, 20, 20, kBlue}});
        enginetest::writeFrameList(
            images + "/pair.plist", "pair.png", 40, 20,
            {{"green.png", 0, 0, 20, 20}, {"blue.png", 20, 0, 20, 20}, {"both.png", 0, 0, 40, 20}},
            2);
        enginetest::writeBlockFont(images);
        scene_ = Scene::create();
        host().runScene(scene_);
        watch();
    }
    void watch() {
        setLogWatcher([this](const std::string& l) { logged_.push_back(l); });
    }
    void TearDown() override {
        setLogWatcher(nullptr);
        EngineTest::TearDown();
    }
    // The pixel under design point (x, y) on the 768 x 1024 test screen.
    std::uint32_t at(float x, float y) {
        return host().pixelAt(static_cast<int>(x), static_cast<int>(1024 - y));
    }
    testsupport::TempFolder pictures_{"passant-engine-test"};
    Scene* scene_ = nullptr;
    std::vector<std::string> logged_;
};

TEST_F(RenderingTest, SpriteFromFileIsDrawnAroundItsAnchor) {
    Sprite* s = Sprite::create("red.png");
    EXPECT_EQ(s->getContentSize(), Size(10, 10));
    s->setPosition(100, 200);
    scene_->addChild(s);
    EXPECT_EQ(at(100, 200), kRed);
    EXPECT_EQ(at(96, 196), kRed);
    EXPECT_EQ(at(100, 210), 0xFF000000u);
}

TEST_F(RenderingTest, AtlasFramesHaveTheirSizeInDesignUnitsAndTheirPixels) {
    ASSERT_TRUE(AtlasCache::shared().addAtlas("pair.plist"));
    Sprite* g = Sprite::createWithFrameName("green.png");
    EXPECT_EQ(g->getContentSize(), Size(10, 10));  // 20 pixels at scale 2
    g->setPosition(50, 50);
    g->setScale(4);
    scene_->addChild(g);
    EXPECT_EQ(at(50, 50), kGreen);
    EXPECT_EQ(at(31, 69), kGreen);
    // Re-initialised with another frame, the sprite keeps its place and scale.
    g->initWithFrameName("blue.png");
    EXPECT_EQ(at(50, 50), kBlue);
    EXPECT_FLOAT_EQ(g->getScale(), 4);
    EXPECT_TRUE(logged_.empty());
}

TEST_F(RenderingTest, RotationIsClockwise) {
    AtlasCache::shared().addAtlas("pair.plist");
    Sprite* s = Sprite::createWithFrameName("both.png");  // 20 x 10 units, green left, blue right
    s->setPosition(200, 200);
    s->setScale(4);
    s->setRotation(90);
    scene_->addChild(s);
    // Turned a quarter clockwise, the left (green) end is on top.
    EXPECT_EQ(at(200, 230), kGreen);
    EXPECT_EQ(at(200, 170), kBlue);
    s->setRotation(-180);
    EXPECT_EQ(at(220, 200), kGreen);
    EXPECT_EQ(at(180, 200), kBlue);
}

TEST_F(RenderingTest, OpacityIsInheritedDownTheTree) {
    Node* parent = Node::create();
    parent->setOpacity(128);
    scene_->addChild(parent);
    Sprite* s = Sprite::create("red.png");
    s->setPosition(300, 300);
    s->setOpacity(128);
    parent->addChild(s);
    std::uint32_t p = at(300, 300);
    int red = (p >> 16) & 0xff;
    EXPECT_NEAR(red, 64, 3);
    EXPECT_EQ(p & 0xffff, 0u);
}

TEST_F(RenderingTest, HiddenNodesAndTheirChildrenAreNotDrawn) {
    Node* parent = Node::create();
    scene_->addChild(parent);
    Sprite* s = Sprite::create("red.png");
    s->setPosition(300, 300);
    parent->addChild(s);
    parent->setVisible(false);
    EXPECT_EQ(at(300, 300), 0xFF000000u);
}

TEST_F(RenderingTest, ColourLayersFillAndLaterSiblingsDrawOnTop) {
    scene_->addChild(ColorLayer::create(Color(255, 255, 255)), 0);
    ColorLayer* dim = ColorLayer::create(Color(0, 0, 0, 150), 100, 100);
    dim->setPosition(10, 10);
    scene_->addChild(dim, 0);
    EXPECT_EQ(at(500, 500), 0xFFFFFFFFu);
    std::uint32_t p = at(50, 50);
    EXPECT_NEAR(static_cast<int>(p & 0xff), 105, 2);  // 255 x (1 - 150/255)
}

TEST_F(RenderingTest, MissingPicturesAreLoggedOnceAndDrawNothing) {
    Sprite* a = Sprite::createWithFrameName("nowhere.png");
    Sprite* b = Sprite::create("nothing.png");
    scene_->addChild(a);
    scene_->addChild(b);
    EXPECT_FALSE(a->hasPicture());
    EXPECT_EQ(a->getContentSize(), Size());
    EXPECT_FALSE(AtlasCache::shared().addAtlas("missing.plist"));
    ASSERT_EQ(logged_.size(), 3u);
    EXPECT_NE(logged_[0].find("nowhere.png"), std::string::npos);
    EXPECT_NE(logged_[1].find("nothing.png"), std::string::npos);
    EXPECT_NE(logged_[2].find("missing.plist"), std::string::npos);
    host().advanceFrames(1);
    EXPECT_EQ(at(384, 512), 0xFF000000u);
}

// A PNG's header with another claimed size (and its checksum made right), its pixels as before.
std::string withClaimedSize(std::string png, std::uint32_t width, std::uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 12; i < 29; ++i) {
        crc ^= static_cast<unsigned char>(png[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    return png;
}

// A small file that claims a huge picture is refused from its header, before any decoding.
TEST_F(RenderingTest, APictureClaimingMoreThanTheLargestSideIsRefusedFromItsHeader) {
    std::string images = pictures_.path() + "/images/";
    std::ifstream in(images + "red.png", std::ios::binary);
    std::string red((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const struct {
        const char* name;
        std::string bytes;
        const char* logged;
    } cases[] = {
        {"huge.png", withClaimedSize(red, 65535, 65535), "claims 65535 x 65535 pixels"},
        {"wide.png", withClaimedSize(red, 4097, 10), "claims 4097 x 10 pixels"},
        {"tall.png", withClaimedSize(red, 10, 100000), "claims 10 x 100000 pixels"},
        {"text.png", "not a picture at all", "not a PNG picture"},
        {"cut.png", red.substr(0, 20), "damaged PNG header"},
    };
    for (const auto& c : cases) {
        std::ofstream(images + c.name, std::ios::binary) << c.bytes;
        logged_.clear();
        Sprite* sprite = Sprite::create(c.name);
        scene_->addChild(sprite);
        EXPECT_FALSE(sprite->hasPicture()) << c.name;
        ASSERT_EQ(logged_.size(), 1u) << c.name;
        EXPECT_NE(logged_[0].find(c.logged), std::string::npos) << logged_[0];
    }
    // The header's size within the cap still loads the picture as it is.
    logged_.clear();
    EXPECT_TRUE(Sprite::create("red.png")->hasPicture());
    EXPECT_TRUE(logged_.empty());
}

TEST_F(RenderingTest, DamagedFrameListsAreRefusedWithoutACrash) {
    std::string images = pictures_.path() + "/images/";
    const char* lists[] = {
        "<plist><dict><key>frames</key>",
        "<plist "
        "version=\"1.0\"><dict><key>frames</key><dict><key>x.png</key><dict><key>frame</"
        "key><string>{{0,0},{900,900}}</string></dict></dict>"
        "<key>metadata</key><dict><key>textureFileName</key><string>pair.png</string></dict></"
        "dict></plist>",
        "<plist "
        "version=\"1.0\"><dict><key>frames</key><dict><key>y.png</key><dict><key>frame</"
        "key><string>{{a,b}}</string></dict></dict>"
        "<key>metadata</key><dict><key>textureFileName</key><string>../../etc/passwd</string></"
        "dict></dict></plist>",
    };
    int i = 0;
    for (const char* text : lists) {
        std::string name = "bad" + std::to_string(i++) + ".plist";
        std::ofstream(images + name) << text;
        logged_.clear();
        AtlasCache::shared().addAtlas(name);
        EXPECT_FALSE(logged_.empty()) << name;
    }
    EXPECT_EQ(AtlasCache::shared().getFrame("x.png"), nullptr);
    EXPECT_EQ(AtlasCache::shared().getFrame("y.png"), nullptr);
}

TEST_F(RenderingTest, RemovingAnAtlasRemovesItsFramesOnly) {
    std::string images = pictures_.path() + "/images/";
    enginetest::writeFrameList(images + "other.plist", "pair.png", 40, 20,
                               {{"green.png", 20, 0, 20, 20}, {"own.png", 0, 0, 5, 5}}, 1);
    AtlasCache::shared().addAtlas("pair.plist");
    AtlasCache::shared().addAtlas("other.plist");  // replaces green.png
    EXPECT_EQ(AtlasCache::shared().getFrame("green.png")->x, 20);
    AtlasCache::shared().removeAtlas("pair.plist");
    EXPECT_NE(AtlasCache::shared().getFrame("green.png"), nullptr);
    EXPECT_EQ(AtlasCache::shared().getFrame("blue.png"), nullptr);
    AtlasCache::shared().removeAtlas("other.plist");
    EXPECT_EQ(AtlasCache::shared().getFrame("green.png"), nullptr);
    AtlasCache::shared().addAtlas("pair.plist");
    EXPECT_NE(AtlasCache::shared().getFrame("blue.png"), nullptr);
}

// A removed atlas lets its texture go once no sprite shows one of its frames, and the pictures
// resampled from it go with it.
TEST_F(RenderingTest, ARemovedAtlasFreesItsTextureAndItsResampledPictures) {
    auto fromPair = [] {
        int n = 0;
        for (const std::string& source : ScaledPictures::shared().sources())
            n += source.size() >= 9 && source.compare(source.size() - 9, 9, "/pair.png") == 0;
        return n;
    };
    AtlasCache::shared().addAtlas("pair.plist");
    Sprite* s = Sprite::createWithFrameName("green.png");
    s->setPosition(100, 100);
    s->setScale(3);  // 20 pixels drawn as 60
    scene_->addChild(s);
    host().drawFrame();
    std::weak_ptr<Texture> texture = s->getFrame()->texture;
    EXPECT_EQ(fromPair(), 1);
    // Added again while its frames still show, the atlas has the same texture, not read again.
    AtlasCache::shared().removeAtlas("pair.plist");
    ASSERT_TRUE(AtlasCache::shared().addAtlas("pair.plist"));
    EXPECT_EQ(AtlasCache::shared().getFrame("green.png")->texture, texture.lock());
    AtlasCache::shared().removeAtlas("pair.plist");
    host().advanceFrames(1);
    host().drawFrame();
    EXPECT_FALSE(texture.expired());  // still shown
    EXPECT_EQ(fromPair(), 1);
    s->removeFromParent();
    host().advanceFrames(1);
    host().drawFrame();
    EXPECT_TRUE(texture.expired());
    EXPECT_EQ(fromPair(), 0);
    // Added again, the atlas reads its texture afresh.
    ASSERT_TRUE(AtlasCache::shared().addAtlas("pair.plist"));
    EXPECT_NE(AtlasCache::shared().getFrame("green.png")->texture, nullptr);
}

TEST_F(RenderingTest, LabelLaysOutGlyphsLeftToRightWithKerning) {
    Label* l = Label::createWithBMFont("blocks.fnt", "AB");
    // Advances 10 - 2 (kerning) + 8 = 16 pixels, line 12 pixels, at scale 2.
    EXPECT_EQ(l->getContentSize(), Size(8, 6));
    l->setText("AB\nA");
    EXPECT_EQ(l->getContentSize(), Size(8, 12));
    l->setText("");
    EXPECT_EQ(l->getContentSize(), Size(0, 6));
    l->setText("A");
    l->setAnchorPoint(Vec2(0, 0));
    l->setPosition(100, 100);
    l->setScale(10);
    scene_->addChild(l);
    // The glyph block covers x 0..4 and y 0.5..5.5 units of the label.
    EXPECT_EQ(at(120, 130), 0xFFFFFFFFu);
    EXPECT_EQ(at(145, 130), 0xFF000000u);
    EXPECT_TRUE(logged_.empty());
}

TEST_F(RenderingTest, UnknownCharactersUseTheQuestionMarkAndAreReportedOnce) {
    Label* l = Label::createWithBMFont("blocks.fnt", "A\xC3\xA9");  // A, e-acute
    EXPECT_EQ(l->getContentSize().width, 8);                        // 10 + 6 pixels
    Label::createWithBMFont("blocks.fnt", "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(logged_.size(), 1u);
    host().advanceFrames(1);
}

TEST_F(RenderingTest, DamagedFontIsReportedAndLabelsStayEmpty) {
    // A number with a NUL byte inside ("12", NUL, "0") is no number, not 12.
    const std::string nulInNumber =
        std::string("common lineHeight=12") + '\0' +
        "0 base=10 scaleW=32 scaleH=16 pages=1\npage id=0 file=\"blocks.png\"\n"
        "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=1 xadvance=10 page=0\n";
    const std::string fonts[] = {"common lineHeight=abc\nchar id=-4 x=99999999999\n", nulInNumber};
    for (std::size_t i = 0; i < std::size(fonts); ++i) {
        std::string name = "broken-" + std::to_string(i) + ".fnt";
        std::ofstream(pictures_.path() + "/images/" + name, std::ios::binary) << fonts[i];
        logged_.clear();
        Label* l = Label::createWithBMFont(name, "AB");
        EXPECT_EQ(l->getContentSize(), Size()) << name;
        EXPECT_EQ(logged_.size(), 1u) << name;
        host().advanceFrames(1);
    }
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    auto cps = decodeUtf8(std::string("a\xE2\x82\xAC\xFF\xC3", 6));
    std::vector<std::uint32_t> expected{'a', 0x20AC, 0xFFFD, 0xFFFD};
    EXPECT_EQ(cps, expected);
}

TEST_F(RenderingTest, ScreenshotsOfTheSameSceneAreIdentical) {
    AtlasCache::shared().addAtlas("pair.plist");
    for (int i = 0; i < 5; ++i) {
        Sprite* s = Sprite::createWithFrameName(i % 2 ? "green.png" : "both.png");
        s->setPosition(100 + i * 120, 400 + i * 10);
        s->setRotation(i * 33.0f);
        s->setScale(2.5f);
        s->setOpacity(200);
        scene_->addChild(s);
    }
    std::string a = pictures_.path() + "/a.png", b = pictures_.path() + "/b.png";
    ASSERT_TRUE(host().saveScreenshot(a));
    ASSERT_TRUE(host().saveScreenshot(b));
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    std::string da((std::istreambuf_iterator<char>(fa)), {}),
        db((std::istreambuf_iterator<char>(fb)), {});
    EXPECT_FALSE(da.empty());
    EXPECT_EQ(da, db);
}

}  // namespace

// A window of another shape shows the laid-out canvas whole and centred; the bands take the band
// colour and nothing drawn off the canvas shows in them.
TEST_F(RenderingTest, AWiderOrTallerWindowLetterboxesTheCanvasInTheBandColour) {
    host().setDesignResolution(768, 1024);
    runtime().getView().setBandColor(Color(0, 0, 255));
    scene_->addChild(ColorLayer::create(Color(255, 0, 0)), 0);
    ColorLayer* wide = ColorLayer::create(Color(0, 255, 0), 2000, 100);
    wide->setPosition(-600, 500);
    scene_->addChild(wide, 1);
    host().resize(1536, 1024);  // the canvas at scale 1, 384 pixels of band on each side
    EXPECT_EQ(host().pixelAt(100, 100), kBlue);
    EXPECT_EQ(host().pixelAt(1500, 450), kBlue);  // the green strip stops at the canvas
    EXPECT_EQ(host().pixelAt(400, 100), kRed);
    EXPECT_EQ(host().pixelAt(400, 450), kGreen);
    host().resize(384, 1024);  // half the scale, bands above and below
    EXPECT_EQ(host().pixelAt(192, 100), kBlue);
    EXPECT_EQ(host().pixelAt(192, 1000), kBlue);
    EXPECT_EQ(host().pixelAt(192, 300), kRed);
    EXPECT_EQ(runtime().getVisibleSize().height, 1024);
}

// Pictures are resampled once to their size on screen: a picture at half its pixels averages
// them; a half turn and a mirror image copy the same pixels reversed.
TEST(ScaledPictures, ShrinkingAveragesAndTurningReverses) {
    // 4 x 2: a red and a blue half, the red half transparent in its lower row.
    const std::uint32_t in[8] = {kRed, kRed, kBlue, kBlue, 0x00FF0000, 0x00FF0000, kBlue, kBlue};
    std::uint32_t half[2] = {0, 0};
    resamplePixels(in, 4, 4, 2, half, 2, 2, 1, false, false);
    EXPECT_EQ(half[0], 0x80FF0000u);  // half covered, and still pure red
    EXPECT_EQ(half[1], kBlue);
    std::uint32_t same[8] = {};
    resamplePixels(in, 4, 4, 2, same, 4, 4, 2, true, true);
    EXPECT_EQ(same[0], kBlue);
    EXPECT_EQ(same[7], kRed);
    EXPECT_EQ(same[4], kBlue);
    std::uint32_t grown[16] = {};
    resamplePixels(in, 4, 4, 2, grown, 8, 8, 2, false, false);
    EXPECT_EQ(grown[0], kRed);
    EXPECT_EQ(grown[7], kBlue);
}

// The display list leaves out what an opaque full-canvas picture or fill covers, and the
// canvas draws a list that repeats the last one only when asked to.
TEST_F(RenderingTest, WhatAFullScreenCoverHidesIsLeftOutAndRepeatsAreNotDrawn) {
    host().setDesignResolution(768, 1024);
    Sprite* below = Sprite::create("images/red.png");
    below->setPosition(100, 100);
    scene_->addChild(below, 0);
    ColorLayer* cover = ColorLayer::create(Color(0, 255, 0));
    scene_->addChild(cover, 1);
    Sprite* above = Sprite::create("images/red.png");
    above->setPosition(300, 300);
    scene_->addChild(above, 2);
    struct Nothing : DrawingBackend {
        void clear() override {}
        void setClip(const PixelRect*) override {}
        void drawPicture(Texture&, const PixelRect&, const Rect&, const Affine&, float,
                         Color) override {}
        void fillRect(const Rect&, const Affine&, Color, float) override {}
    } nothing;
    DisplayList list;
    Painter painter(nothing, runtime().getView());
    painter.record(scene_, list);
    ASSERT_EQ(list.size(), 2u);  // the cover and the picture above it
    EXPECT_EQ(list[0].kind, DrawCommand::Kind::Fill);
    EXPECT_EQ(list[1].kind, DrawCommand::Kind::Picture);
    cover->setOpacity(200);  // no longer a cover
    painter.record(scene_, list);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(at(300, 300), kRed);
    EXPECT_NE(at(100, 100), kRed);

    Canvas canvas(768, 1024);
    EXPECT_TRUE(canvas.paint(scene_, runtime().getView()));
    EXPECT_FALSE(canvas.paint(scene_, runtime().getView()));
    above->setPositionX(301);
    EXPECT_TRUE(canvas.paint(scene_, runtime().getView()));
    canvas.invalidate();
    EXPECT_TRUE(canvas.paint(scene_, runtime().getView()));
}
