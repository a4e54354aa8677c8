/*
 * Drives the host frame by frame to check when a replaced scene stops and when it is freed, how
 * large a layer starts out, and how the node tree reads as text.
 */
#include "engine/scene.h"

#include "engine/actions.h"
#include "engine/tree_dump.h"
#include "test_support.h"

using namespace engine;
using enginetest::Probe;

class SceneTest : public enginetest::EngineTest {};

TEST_F(SceneTest, ReplacedSceneStopsAtOnceAndIsDestroyedAfterTheFrame) {
    bool firstGone = false;
    Scene* first = Scene::create();
    Probe* p = Probe::make(&firstGone);
    first->addChild(p);
    int calls = 0;
    // Still pending when the scene is replaced, so a count of 0 at the end shows the action died
    // with its node.
    p->runAction(act::sequence({act::delay(0.5f), act::call([&] { ++calls; })}));
    host().runScene(first);
    host().advanceFrames(2);
    Scene* second = Scene::create();
    host().runScene(second);
    EXPECT_EQ(host().getRunningScene(), second);
    EXPECT_FALSE(p->isRunning());
    // Stopped but not yet freed: p may be used up to the next frame and dangles after it.
    EXPECT_FALSE(firstGone);
    host().advanceFrames(1);
    EXPECT_TRUE(firstGone);
    host().advance(1);
    EXPECT_EQ(calls, 0);
}

TEST_F(SceneTest, LayersFillTheVisibleArea) {
    host().setDesignResolution(768, 1024);
    Layer* layer = Layer::create();
    EXPECT_FLOAT_EQ(layer->getContentSize().width, 768);
    EXPECT_FLOAT_EQ(layer->getContentSize().height, 1024);
    host().advanceFrames(1);
}

TEST_F(SceneTest, DumpShowsOneNodeALineIndentedByDepth) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    layer->setName("SCENE_PLAY");
    scene->addChild(layer);
    Node* n = Node::create();
    n->setPosition(10.5f, 20);
    n->setRotation(-180);
    n->setOpacity(0);
    n->setTag(7);
    layer->addChild(n, 3);
    host().runScene(scene);
    std::string d = host().dump();
    EXPECT_NE(d.find("Scene name=\"\" tag=-1"), std::string::npos) << d;
    // The newline and two spaces per level pin the depth: 2 for the layer, 4 for its child.
    EXPECT_NE(d.find("\n  Layer name=\"SCENE_PLAY\""), std::string::npos) << d;
    // Whole floats print without a fraction, and -180 is not normalised to 180.
    EXPECT_NE(d.find("\n    Node name=\"\" tag=7 z=3 pos=(10.5,20) size=(0,0) visible=1 opacity=0 "
                     "rotation=-180"),
              std::string::npos)
        << d;
    EXPECT_EQ(host().findByName("SCENE_PLAY"), layer);
    EXPECT_EQ(host().findByTag(7), n);
}

struct NamedLayer : Layer {};

TEST_F(SceneTest, DumpNamesTheProgramsOwnClasses) {
    // rfind from position 0 matches only a prefix; the trailing space rules out longer class
    // names.
    EXPECT_EQ(describeNode(createNode<NamedLayer>()).rfind("NamedLayer ", 0), 0u);
    host().advanceFrames(1);
}
