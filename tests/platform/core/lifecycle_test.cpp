/*
 * Checks when components get their hooks, when their tasks and delayed calls resume, and what
 * happens to these when an object is switched off or destroyed. Small components write to a shared
 * event list or to their own counters while the tests step the world by hand, so each expectation
 * is tied to a frame number. Within a frame, Start hooks run first, then Updates, then tasks that
 * are due. AddComponent wakes a component at once, so a test fills in its fields afterwards but
 * before the first frame.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "support/world_fixture.h"

namespace {

using namespace ds;

// Lives outside the components, so hooks that run while an object dies can still be read
// afterwards. It is shared by all tests here, hence the clear in SetUp.
std::vector<std::string> g_events;

struct Recorder : Component {
  std::string id;
  void Awake() override { g_events.push_back(id + ".Awake"); }
  void OnEnable() override { g_events.push_back(id + ".OnEnable"); }
  void Start() override {
    g_events.push_back(id + ".Start");
    StartTask(Run());
  }
  void Update() override { g_events.push_back(id + ".Update"); }
  void OnDisable() override { g_events.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_events.push_back(id + ".OnDestroy"); }
  // Runs up to the co_await inside StartTask itself, so task-begin is logged straight after Start;
  // the rest runs in the next frame.
  Task Run() {
    g_events.push_back(id + ".task-begin");
    co_await NextFrame();
    g_events.push_back(id + ".task-frame" + std::to_string(Time::frameCount));
  }
};

class LifecycleTest : public dstest::WorldTest {
 protected:
  void SetUp() override {
    dstest::WorldTest::SetUp();
    g_events.clear();
  }
};

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
  World& w = World::Get();
  Object* a = w.Create("A");
  auto* ra = a->AddComponent<Recorder>();
  ra->id = "a";  // Awake already ran with the empty id; that shows it runs at once
  Object* b = w.Create("B", a);
  // Switched off before the component is added, so neither Awake nor OnEnable runs for b yet.
  b->SetActive(false);
  auto* rb = b->AddComponent<Recorder>();
  rb->id = "b";
  EXPECT_EQ(g_events, (std::vector<std::string>{".Awake", ".OnEnable"}));
  g_events.clear();

  w.Step(0.1);  // frame 1
  w.Step(0.1);  // frame 2
  // Start runs once, before the first Update. In frame 2 the task resumes after that frame's
  // Update.
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.Start", "a.task-begin", "a.Update", "a.Update", "a.task-frame2"}));
  g_events.clear();

  b->SetActive(true);  // first time active: Awake then OnEnable, Start next frame
  EXPECT_EQ(g_events, (std::vector<std::string>{"b.Awake", "b.OnEnable"}));
  g_events.clear();
  w.Step(0.1);
  // Both Updates come after b's Start, although a is the older object.
  EXPECT_EQ(g_events, (std::vector<std::string>{"b.Start", "b.task-begin", "a.Update", "b.Update"}));
  g_events.clear();

  Destroy(a);  // children go with it
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"}));
  g_events.clear();
  // b's task was still waiting for this frame, so an entry from it here would mean it outlived its
  // object.
  w.Step(0.1);
  EXPECT_TRUE(g_events.empty()) << "no updates or tasks of destroyed objects";
}

struct Sequencer : Component {
  std::vector<std::string>* log = nullptr;
  void Start() override {
    // The longer wait is started first, so a log in start order would differ from one in due
    // order.
    StartTask(Waiter("late", 0.5));
    StartTask(Waiter("early", 0.2));
    StartTask(Frame("frame"));
  }
  // The name is taken by value so that the coroutine keeps its own copy; a reference to the
  // caller's temporary would dangle after the first suspension.
  Task Waiter(std::string name, double s) {
    co_await Seconds(s);
    log->push_back(name + "@" + std::to_string(Time::frameCount));
  }
  Task Frame(std::string name) {
    co_await NextFrame();
    log->push_back(name + "@" + std::to_string(Time::frameCount));
  }
};

TEST_F(LifecycleTest, SecondsResumesOnFirstFrameAtOrAfterAndDueOrderIsKept) {
  std::vector<std::string> log;
  Object* o = World::Get().Create("S");
  o->AddComponent<Sequencer>()->log = &log;
  // Fixed 0.1 s steps: started in frame 1 (t=0.1); 0.2 s later is t=0.3 =
  // frame 3 exactly despite float steps; 0.5 s later is t=0.6 = frame 6.
  Frames(7, 0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"frame@2", "early@3", "late@6"}));
}

TEST_F(LifecycleTest, SecondsWithUnevenStepsResumesOnTheFirstFrameAtOrAfter) {
  std::vector<std::string> log;
  Object* o = World::Get().Create("S");
  o->AddComponent<Sequencer>()->log = &log;
  World::Get().Step(0.25);  // frame 1, t=0.25: tasks start
  World::Get().Step(0.3);   // frame 2, t=0.55: 'early' due at 0.45
  World::Get().Step(0.15);  // frame 3, t=0.70
  World::Get().Step(0.1);   // frame 4, t=0.80: 'late' due at 0.75
  // 'frame' and 'early' both resume in frame 2. 'late' is due at 0.25 + 0.5 = 0.75, just missed by
  // frame 3 at 0.70.
  EXPECT_EQ(log, (std::vector<std::string>{"frame@2", "early@2", "late@4"}));
}

struct SelfDestroyer : Component {
  int updates = 0;
  void Update() override {
    ++updates;
    Destroy(gameObject());
    // Still safe to touch ourselves until the call returns.
    updates += name() == "Doomed" ? 1 : 0;
  }
};

TEST_F(LifecycleTest, DestroyInsideOwnUpdateKeepsThisValidUntilReturn) {
  Object* o = World::Get().Create("Doomed");
  auto* s = o->AddComponent<SelfDestroyer>();
  // The raw pointer s must not be used after the step; the Ref can be, since it turns false once
  // its target is destroyed.
  Ref<SelfDestroyer> ref = s;
  World::Get().Step(0.1);
  EXPECT_FALSE(ref);
  // Another frame, to show that the world no longer updates the destroyed component.
  World::Get().Step(0.1);
}

struct Deactivated : Component {
  int resumed = 0;
  void Start() override { StartTask(Loop()); }
  Task Loop() {
    // The loop has no exit of its own, so the task can end only by being stopped from outside.
    for (;;) {
      co_await NextFrame();
      ++resumed;
    }
  }
};

TEST_F(LifecycleTest, TasksEndWhenTheirObjectIsSwitchedOffOrDestroyed) {
  Object* o = World::Get().Create("T");
  auto* d = o->AddComponent<Deactivated>();
  Frames(3);
  // Started in frame 1, resumed in frames 2 and 3.
  EXPECT_EQ(d->resumed, 2);
  EXPECT_EQ(Scheduler::Get().RunningTaskCount(), 1);
  o->SetActive(false);
  Frames(3);
  EXPECT_EQ(d->resumed, 2);
  EXPECT_EQ(Scheduler::Get().RunningTaskCount(), 0);
}

// A screen switched off reaches everything under it: the second component of
// a child (a press timer beside its picture) and the grandchildren too.
TEST_F(LifecycleTest, SwitchingAParentOffAndOnReachesEveryComponentBelowIt) {
  World& w = World::Get();
  Object* screen = w.Create("Screen");
  Object* logo = w.Create("Logo", screen);
  Object* label = w.Create("Label", logo);
  int k = 0;
  // logo is listed twice and so gets two components, r1 and r2; label, the grandchild, gets r3.
  for (Object* o : {screen, logo, logo, label}) o->AddComponent<Recorder>()->id = "r" + std::to_string(k++);
  g_events.clear();

  screen->SetActive(false);
  EXPECT_EQ(g_events, (std::vector<std::string>{"r0.OnDisable", "r1.OnDisable", "r2.OnDisable", "r3.OnDisable"}));
  g_events.clear();
  screen->SetActive(true);
  // Only OnEnable comes back; Awake is not repeated.
  EXPECT_EQ(g_events, (std::vector<std::string>{"r0.OnEnable", "r1.OnEnable", "r2.OnEnable", "r3.OnEnable"}));
}

struct Nested : Component {
  std::vector<int> order;
  void Start() override { StartTask(Outer()); }
  Task Inner(int base) {
    order.push_back(base);
    co_await NextFrame();
    order.push_back(base + 1);
  }
  Task Outer() {
    // Awaiting a task holds Outer until Inner has finished, so 20 cannot come before 11.
    co_await Inner(10);
    co_await Inner(20);
    order.push_back(99);
  }
};

TEST_F(LifecycleTest, NestedTasksRunInSequenceAndDieWithTheOwner) {
  Object* o = World::Get().Create("N");
  auto* n = o->AddComponent<Nested>();
  Frames(1);
  EXPECT_EQ(n->order, (std::vector<int>{10}));
  Frames(3);
  EXPECT_EQ(n->order, (std::vector<int>{10, 11, 20, 21, 99}));

  Object* o2 = World::Get().Create("N2");
  o2->AddComponent<Nested>();
  Frames(1);
  Destroy(o2);  // suspended inside Inner: freeing the frames must be clean
  Frames(2);
  // The first object's task has run to its end and the second's was destroyed half way; neither
  // may still be counted.
  EXPECT_EQ(Scheduler::Get().RunningTaskCount(), 0);
}

struct Awaiting : Component {
  // Points to a completion owned by the test. It must be set before the first frame, when Start
  // runs the task up to the await.
  Completion* done = nullptr;
  int stage = 0;
  void Start() override { StartTask(Run()); }
  Task Run() {
    stage = 1;
    co_await *done;
    stage = 2;
  }
};

TEST_F(LifecycleTest, AwaitingACompletionResumesInTheFrameItCompletes) {
  Completion c;
  Object* o = World::Get().Create("W");
  auto* a = o->AddComponent<Awaiting>();
  a->done = &c;
  Frames(3);
  EXPECT_EQ(a->stage, 1);
  struct Completer : Component {
    Completion* c = nullptr;
    // Completes on every Update, so the test runs just one frame after adding this component.
    void Update() override { c->Complete(); }
  };
  o->AddComponent<Completer>()->c = &c;
  Frames(1);  // completed in Update, resumed in the same frame's task step
  EXPECT_EQ(a->stage, 2);
}

struct Delayed : Component {
  std::vector<std::string> calls;
  void Ping() { calls.push_back("ping@" + std::to_string(Time::frameCount)); }
  void Pong() { calls.push_back("pong@" + std::to_string(Time::frameCount)); }
};
// Runs before the tests start and makes Pong callable by name. Ping is not registered and is
// reached through its member pointer.
const auto delayedReg = Register<Delayed>("TestDelayed").Method("Pong", &Delayed::Pong);

TEST_F(LifecycleTest, InvokeByMemberAndByRegisteredName) {
  Object* o = World::Get().Create("D");
  auto* d = o->AddComponent<Delayed>();
  d->Invoke(&Delayed::Ping, 0.3f);
  d->Invoke("Pong", 0.1f);
  // An unknown name is logged and the call goes on; nothing is thrown.
  d->Invoke("Missing", 0.1f);
  EXPECT_TRUE(Debug::Contains("has no method 'Missing'"));
  EXPECT_TRUE(d->IsInvoking("Pong"));
  Frames(4, 0.1);
  // The delays count from time 0, before the first frame: 0.1 falls in frame 1 and 0.3 in frame 3.
  // Frame 4 adds nothing, so each call fires once.
  EXPECT_EQ(d->calls, (std::vector<std::string>{"pong@1", "ping@3"}));
  d->Invoke("Pong", 0.1f);
  d->CancelInvoke("Pong");
  Frames(3, 0.1);
  EXPECT_EQ(d->calls.size(), 2u);
  // A delayed call dies with its object.
  static int fired = 0;
  // The count is kept outside the component, because the component is gone when it is checked.
  struct Counter : Component {
    void Count() { ++fired; }
  };
  auto* counter = o->AddComponent<Counter>();
  counter->Invoke(&Counter::Count, 0.1f);
  Destroy(o);
  Frames(3, 0.1);
  EXPECT_EQ(fired, 0);
}

}  // namespace

namespace {

TEST_F(LifecycleTest, ACompletionOutlivingItsWaitingTaskResumesNothing) {
  Completion c;
  Object* o = World::Get().Create("W");
  auto* a = o->AddComponent<Awaiting>();
  a->done = &c;
  Frames(2);
  Destroy(o);
  Frames(2);  // the task and its frame are gone
  // The completion once had a waiter whose coroutine frame has since been freed; resuming it now
  // would touch dead memory.
  c.Complete();
  Frames(2);
  EXPECT_EQ(Scheduler::Get().RunningTaskCount(), 0);
}

}  // namespace

namespace {

// Destroys another object in its OnDestroy: a controller taking its spawned
// cards with it, say.
struct TakesAlong : Component {
  Ref<Object> other;
  void OnDestroy() override {
    g_events.push_back("takes-along.OnDestroy");
    // The Ref is tested first because its target may have been destroyed already by someone else.
    if (other) Destroy(other.Get());
  }
};

TEST_F(LifecycleTest, AHookDestroyingASiblingInsideADyingTreeGivesEveryoneTheirHooksOnce) {
  // Panel: First (Recorder), Middle (destroys First and Last), Last (Recorder).
  World& w = World::Get();
  Object* panel = w.Create("Panel");
  auto* first = w.Create("First", panel)->AddComponent<Recorder>();
  first->id = "first";
  Object* middle = w.Create("Middle", panel);
  auto* last = w.Create("Last", panel)->AddComponent<Recorder>();
  last->id = "last";
  // Middle's hooks run after First has had its own and before Last has, so the two components
  // cover a sibling already finished and one not yet reached.
  auto* a = middle->AddComponent<TakesAlong>();
  a->other = first->gameObject();
  auto* b = middle->AddComponent<TakesAlong>();
  b->other = last->gameObject();
  // Drops the Awake and OnEnable entries made while the tree was built.
  g_events.clear();

  Destroy(panel);
  EXPECT_EQ(g_events, (std::vector<std::string>{"first.OnDisable", "first.OnDestroy", "takes-along.OnDestroy",
                                                 "takes-along.OnDestroy", "last.OnDisable", "last.OnDestroy"}));
  // Read before another frame runs, while the destroyed panel can still be looked at.
  EXPECT_EQ(panel->childCount(), 1);
  g_events.clear();
  Frames(2);
  EXPECT_TRUE(g_events.empty());
}

}  // namespace
