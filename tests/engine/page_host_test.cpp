// The C++ side of the browser host against a stand-in page: the store's flush semantics and its
// byte-exact texts, and the transforms the canvas receives for upright, turned and mirrored
// pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/persistent_store.h"
#include "engine/texture.h"
#include "engine/web/canvas_drawing.h"
#include "engine/web/page.h"

namespace {

// The page's local storage item: key -> (type, text); `damaged` makes the next read fail.
struct StandInPage {
    std::map<std::string, std::pair<char, std::string>> stored;
    std::map<std::string, std::pair<char, std::string>> pending;
    std::vector<std::map<std::string, std::pair<char, std::string>>::const_iterator> reading;
    bool damaged = false;
    bool changed = false;  // another page wrote the item (its storage event)
    int commits = 0;
    struct Picture {
        int image;
        float a, b, c, d, e, f, w, h;
    };
    std::vector<Picture> pictures;
};

StandInPage& page() {
    static StandInPage p;
    return p;
}

char* give(const std::string& s) {
    char* out = static_cast<char*>(std::malloc(s.size() + 1));
    std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

}  // namespace

extern "C" {
void passant_canvas_clear() {}
void passant_canvas_clip(int, int, int, int, int) {}
void passant_canvas_picture(int image, int, int, int, int, float a, float b, float c, float d,
                            float e, float f, float w, float h, float, int) {
    page().pictures.push_back({image, a, b, c, d, e, f, w, h});
}
void passant_canvas_fill(float, float, float, float, float, float, float, float, float, float, int,
                         float) {}
int passant_image_open(const char*, int* width, int* height) {
    *width = 64;
    *height = 32;
    return 7;
}
void passant_image_close(int) {}
int passant_image_state(int) { return 0; }

int passant_store_read() {
    StandInPage& p = page();
    p.reading.clear();
    p.changed = false;
    if (p.damaged) return -1;
    for (auto it = p.stored.cbegin(); it != p.stored.cend(); ++it) p.reading.push_back(it);
    return static_cast<int>(p.reading.size());
}
int passant_store_changed() { return page().changed ? 1 : 0; }
char* passant_store_text(int index, int field) {
    const auto& entry = *page().reading.at(static_cast<std::size_t>(index));
    if (field == 0) return give(entry.first);
    if (field == 1) return give(std::string(1, entry.second.first));
    return give(entry.second.second);
}
void passant_store_begin() { page().pending.clear(); }
// The page carries printable ASCII unchanged; other bytes would not survive its strings.
bool plain(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c >= 0x7f) return false;
    return true;
}
void passant_store_put(const char* key, int type, const char* text) {
    EXPECT_TRUE(plain(key) && plain(text)) << key;
    page().pending[key] = {static_cast<char>(type), text};
}
int passant_store_commit() {
    page().stored = page().pending;
    ++page().commits;
    return 1;
}
}

namespace {

using engine::PersistentStore;

class PageStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        page() = StandInPage();
        PersistentStore::reopenShared();
    }
    void TearDown() override { PersistentStore::reopenShared(); }
};

TEST_F(PageStoreTest, WritesReachThePageOnlyWhenFlushedAndAllAtOnce) {
    PersistentStore& store = PersistentStore::shared();
    store.setInt("KEY_THEME", 3);
    store.setBool("KEY_COORDINATES", true);
    EXPECT_EQ(page().commits, 0);
    PersistentStore::reopenShared();
    EXPECT_EQ(PersistentStore::shared().getInt("KEY_THEME", 7), 7)
        << "unflushed writes are dropped";

    PersistentStore::shared().setInt("KEY_THEME", 3);
    PersistentStore::shared().setBool("KEY_COORDINATES", true);
    PersistentStore::shared().setString("KEY_NAME", "Ann");
    PersistentStore::shared().flush();
    EXPECT_EQ(page().commits, 1);
    EXPECT_EQ(page().stored.at("KEY_THEME"), std::make_pair('i', std::string("3")));
    EXPECT_EQ(page().stored.at("KEY_COORDINATES"), std::make_pair('b', std::string("true")));
    PersistentStore::reopenShared();
    EXPECT_EQ(PersistentStore::shared().getInt("KEY_THEME", 7), 3);
    EXPECT_TRUE(PersistentStore::shared().getBool("KEY_COORDINATES", false));
    EXPECT_EQ(PersistentStore::shared().getString("KEY_NAME", ""), "Ann");
}

TEST_F(PageStoreTest, EveryByteOfATextSurvives) {
    std::string bytes;
    for (int c = 1; c < 256; ++c) bytes += static_cast<char>(c);
    for (const std::string& text :
         {bytes, std::string(" padded "), std::string("line\r\nbreak"), std::string()}) {
        PersistentStore::shared().setString("KEY_SAVE", text);
        PersistentStore::shared().flush();
        PersistentStore::reopenShared();
        EXPECT_EQ(PersistentStore::shared().getString("KEY_SAVE", "fallback"), text);
    }
}

TEST_F(PageStoreTest, ADamagedItemGivesAnEmptyStoreThatStillWorks) {
    page().stored["KEY_THEME"] = {'i', "4"};
    page().damaged = true;
    PersistentStore::reopenShared();
    EXPECT_EQ(PersistentStore::shared().getInt("KEY_THEME", 7), 7);
    page().damaged = false;
    PersistentStore::shared().setInt("KEY_THEME", 2);
    PersistentStore::shared().flush();
    PersistentStore::reopenShared();
    EXPECT_EQ(PersistentStore::shared().getInt("KEY_THEME", 7), 2);
}

// Another page of the game writes the item: this page reads its values once it hears of it, and
// its flush writes back only what it changed itself.
TEST_F(PageStoreTest, AnotherPagesWritesAreTakenInAndKept) {
    PersistentStore& store = PersistentStore::shared();
    EXPECT_EQ(store.getInt("KEY_THEME", 7), 7);
    store.setBool("KEY_COORDINATES", false);
    store.flush();
    page().stored["HAVE_SAVE_GAME"] = {'b', "true"};
    page().stored["KEY_THEME"] = {'i', "3"};
    page().changed = true;
    EXPECT_TRUE(store.getBool("HAVE_SAVE_GAME", false));
    store.setInt("KEY_THEME", 7);  // rewriting what it read first is no change
    store.setInt("TOTAL_MATCHS_PLAYED_1", 1);
    store.flush();
    EXPECT_EQ(page().stored.at("HAVE_SAVE_GAME"), std::make_pair('b', std::string("true")));
    EXPECT_EQ(page().stored.at("KEY_THEME"), std::make_pair('i', std::string("3")));
    EXPECT_EQ(page().stored.at("KEY_COORDINATES"), std::make_pair('b', std::string("false")));
    EXPECT_EQ(page().stored.at("TOTAL_MATCHS_PLAYED_1"), std::make_pair('i', std::string("1")));
}

// A count means what it means in the desktop store: this page's additions go onto the count the
// item holds when the flush writes, also when another tab counted meanwhile.
TEST_F(PageStoreTest, CountsAddToWhatAnotherPageCounted) {
    page().stored["TOTAL_MATCHS_PLAYED_1"] = {'i', "5"};
    PersistentStore& store = PersistentStore::shared();
    EXPECT_EQ(store.getInt("TOTAL_MATCHS_PLAYED_1", 0), 5);
    store.addInt("TOTAL_MATCHS_PLAYED_1", 1);
    EXPECT_EQ(store.getInt("TOTAL_MATCHS_PLAYED_1", 0), 6);
    page().stored["TOTAL_MATCHS_PLAYED_1"] = {'i', "8"};  // another tab counted three
    store.flush();
    EXPECT_EQ(page().stored.at("TOTAL_MATCHS_PLAYED_1"), std::make_pair('i', std::string("9")));
}

// The parts of one saved game go as one: another tab's game that comes in while this page writes
// its own gives none of its parts to this page's.
TEST_F(PageStoreTest, AGroupOfKeysIsWrittenWholeOverAnotherPagesGroup) {
    PersistentStore& store = PersistentStore::shared();
    store.groupKeys({"SAVE_CHESS_BROAD", "SAVE_TURN"});
    EXPECT_FALSE(store.getBool("SAVE_TURN", false));
    store.setString("SAVE_CHESS_BROAD", "mine");
    page().stored["SAVE_CHESS_BROAD"] = {'s', "theirs"};
    page().stored["SAVE_TURN"] = {'b', "true"};
    page().changed = true;
    EXPECT_FALSE(store.getBool("SAVE_TURN", false));
    store.setBool("SAVE_TURN", false);  // what it read: still part of its game
    store.flush();
    EXPECT_EQ(page().stored.at("SAVE_CHESS_BROAD"), std::make_pair('s', std::string("mine")));
    EXPECT_EQ(page().stored.at("SAVE_TURN"), std::make_pair('b', std::string("false")));
}

TEST_F(PageStoreTest, ValuesOfAnotherTypeFallBack) {
    page().stored["KEY_A"] = {'s', "12abc"};
    page().stored["KEY_B"] = {'i', "99999999999"};
    page().stored["KEY_C"] = {'x', "zz"};  // hex that cannot be read
    PersistentStore::reopenShared();
    EXPECT_EQ(PersistentStore::shared().getInt("KEY_A", -1), -1);
    EXPECT_EQ(PersistentStore::shared().getInt("KEY_B", -1), -1);
    EXPECT_EQ(PersistentStore::shared().getString("KEY_C", "none"), "none");
}

// Where the canvas transform puts a point of the picture (pixels, y down from its top left).
engine::Vec2 onScreen(const StandInPage::Picture& p, float u, float v) {
    return {p.a * u + p.c * v + p.e, p.b * u + p.d * v + p.f};
}

TEST(CanvasDrawingTest, PicturesLandWhereTheirCornersBelong) {
    auto texture = engine::Texture::load("/any.png");
    ASSERT_TRUE(texture);
    ASSERT_EQ(texture->getWidth(), 64);
    engine::CanvasDrawing drawing;
    engine::PixelRect source{0, 0, 64, 32};
    engine::Rect local(10, 20, 64, 32);  // content units, y up
    // Design to screen as the painter makes it: scale 2, y flipped on a 1000 pixel high screen.
    engine::Affine toScreen{2, 0, 0, -2, 0, 1000};
    struct Case {
        const char* what;
        engine::Affine node;
        engine::Vec2 topLeft, bottomRight;  // of the picture, in screen pixels
    };
    const Case cases[] = {
        {"upright", {1, 0, 0, 1, 0, 0}, {20, 1000 - 2 * 52}, {2 * 74, 1000 - 2 * 20}},
        // Turned half a turn about the origin: the picture's top left ends lower right.
        {"half turn", {-1, 0, 0, -1, 0, 0}, {-20, 1000 + 2 * 52}, {-2 * 74, 1000 + 2 * 20}},
        // Mirrored left to right.
        {"mirrored", {-1, 0, 0, 1, 0, 0}, {-20, 1000 - 2 * 52}, {-2 * 74, 1000 - 2 * 20}},
    };
    for (const Case& c : cases) {
        page().pictures.clear();
        drawing.drawPicture(*texture, source, local, toScreen * c.node, 1.0f, engine::Color());
        ASSERT_EQ(page().pictures.size(), 1u) << c.what;
        const StandInPage::Picture& p = page().pictures[0];
        EXPECT_EQ(p.image, 7);
        EXPECT_FLOAT_EQ(p.w, 64);
        EXPECT_FLOAT_EQ(p.h, 32);
        engine::Vec2 tl = onScreen(p, 0, 0), br = onScreen(p, p.w, p.h);
        EXPECT_FLOAT_EQ(tl.x, c.topLeft.x) << c.what;
        EXPECT_FLOAT_EQ(tl.y, c.topLeft.y) << c.what;
        EXPECT_FLOAT_EQ(br.x, c.bottomRight.x) << c.what;
        EXPECT_FLOAT_EQ(br.y, c.bottomRight.y) << c.what;
    }
}

}  // namespace
