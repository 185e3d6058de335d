#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/io/PersistNode.h>

#include <gtest/gtest.h>

namespace Tarn::Testing {
namespace {

TEST(PersistNode, FindsTheFirstChildOfANameAmongFewAndMany) {
  for (const std::size_t others : {0, 50}) {
    PersistNode root;
    PersistNode& first = root.addChild("twin");
    for (std::size_t i = 0; i < others; ++i) {
      root.getChild(std::to_string(i), true);
    }
    PersistNode& second = root.addChild("twin");
    if (others > 0) {
      EXPECT_EQ(&root.getChild(std::to_string(others - 1)), &root.getChildAt(others));  // just before the second twin
    }
    EXPECT_EQ(&root.getChild("twin", true), &first);
    EXPECT_EQ(root.getNumberOfChildren(), others + 2);
    EXPECT_EQ(&root.getChildAt(others + 1), &second);
    EXPECT_EQ(second.getParent(), &root);

    first.setName("a name that is too long to be kept inline");
    EXPECT_EQ(&root.getChild(first.getName()), &first);
    EXPECT_EQ(&root.getChild("twin"), &second);
    EXPECT_THROW(root.getChild("missing"), RuntimeException);
  }
}

TEST(PersistNode, FindsChildrenInAnyOrder) {
  PersistNode root;
  constexpr int COUNT = 40;
  for (int i = 0; i < COUNT; ++i) {
    root.addChild("item" + std::to_string(i)).set(i);
  }
  for (const int step : {1, -1, 7}) {
    for (int k = 0; k < COUNT; ++k) {
      const int i = (step > 0 ? k * step : COUNT - 1 - k) % COUNT;
      const std::string name = "item" + std::to_string(i);
      EXPECT_EQ(root.getChild(name).get<int>(), i);
      EXPECT_EQ(root.getChild(name).get<int>(), i);
    }
  }
  EXPECT_FALSE(root.has("item40"));
}

TEST(PersistNode, GivesItsValueOnlyAsTheTypeThatWasSet) {
  PersistNode node;
  EXPECT_THROW(node.get<int>(), RuntimeException);
  node.set(5u);
  EXPECT_EQ(node.get<unsigned>(), 5u);
  EXPECT_THROW(node.get<int>(), RuntimeException);
}

}  // namespace
}  // namespace Tarn::Testing
