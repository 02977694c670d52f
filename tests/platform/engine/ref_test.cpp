#include "platform/engine/ref.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.hpp"
#include "support/harness.hpp"

namespace velora::platform {
namespace {

class Marker : public Component {};

// What a test holds of one engine's object: Refs to it and its component.
struct Taken {
  std::string engine;
  Object* object;
  Marker* marker;
  Ref<Object> object_ref;
  Ref<Marker> marker_ref;
};

Taken take(const std::string& engine_name, Engine& engine, const std::string& name) {
  Object& o = engine.create(name);
  Marker& m = o.add<Marker>();
  return {engine_name, &o, &m, &o, &m};
}

void expect_resolves(const std::vector<Taken>& taken) {
  for (const Taken& t : taken) {
    EXPECT_EQ(t.object_ref.get(), t.object) << t.engine << ": its object Ref must reach its own object";
    EXPECT_EQ(t.marker_ref.get(), t.marker) << t.engine << ": its component Ref must reach its own component";
  }
}

TEST(Ref, EachEngineNumbersItsOwnHandles) {
  Harness a, b;
  // Both engines' first objects sit in the first slot of their own tables.
  std::vector<Taken> taken{take("A", a.engine(), "First"), take("B", b.engine(), "First")};
  ASSERT_EQ(taken[0].object_ref.raw_id().index & detail::kSlotMask,
            taken[1].object_ref.raw_id().index & detail::kSlotMask)
      << "the test needs both engines' objects in the same slot of their tables";
  EXPECT_FALSE(taken[0].object_ref == taken[1].object_ref) << "handles of two engines must differ";
  expect_resolves(taken);

  // A's object goes and B reuses slots over and over: A's Refs stay empty.
  a.engine().destroy(taken[0].object);
  a.step();
  for (int i = 0; i < 8; ++i) {
    Object& o = b.engine().create("Churn");
    b.engine().destroy(&o);
    b.step();
  }
  EXPECT_EQ(taken[0].object_ref.get(), nullptr) << "a destroyed object's Ref must read empty";
  EXPECT_EQ(taken[0].marker_ref.get(), nullptr) << "a destroyed component's Ref must read empty";
  taken.erase(taken.begin());
  taken.push_back(take("A", a.engine(), "Second"));
  expect_resolves(taken);
}

TEST(Ref, AnEngineThatEndsTakesOnlyItsOwnHandles) {
  Harness a;
  const Taken kept = take("A", a.engine(), "Kept");
  auto b = std::make_unique<Harness>();
  const Taken gone = take("B", b->engine(), "Gone");
  b.reset();

  expect_resolves({kept});
  EXPECT_EQ(gone.object_ref.get(), nullptr) << "an ended engine's object Refs must read empty";
  EXPECT_EQ(gone.marker_ref.get(), nullptr) << "an ended engine's component Refs must read empty";

  // A later engine takes over the ended one's table and hands out its slots again.
  Harness c;
  const Taken later = take("C", c.engine(), "Later");
  ASSERT_EQ(later.object_ref.raw_id().index, gone.object_ref.raw_id().index)
      << "the test needs C's object in the very slot of B's";
  EXPECT_EQ(gone.object_ref.get(), nullptr) << "a Ref of an ended engine must not reach a later engine's object";
  EXPECT_EQ(gone.marker_ref.get(), nullptr) << "a Ref of an ended engine must not reach a later engine's component";
  expect_resolves({kept, later});
}

// Something tracked that outlives its table, as nothing of an engine can.
struct Loose : Tracked {
  explicit Loose(HandleTable& table) : Tracked(table) {}
};

TEST(Ref, AClosedTableNeverMatchesAgain) {
  auto first = std::make_unique<HandleTable>();
  const Loose outliving(*first);
  const Ref<const Loose> stale(&outliving);
  first.reset();
  EXPECT_EQ(stale.get(), nullptr) << "a handle whose table has closed must read empty";

  HandleTable second;
  const Loose newcomer(second);
  ASSERT_EQ(Ref<const Loose>(&newcomer).raw_id().index, stale.raw_id().index)
      << "the test needs the second table in the first one's place and slot";
  EXPECT_EQ(stale.get(), nullptr) << "a handle of a closed table must not reach what its successor tracks";
}

}  // namespace
}  // namespace velora::platform
