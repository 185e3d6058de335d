/*
 * Checks a tree node that finds children by name and holds one typed value. Names may repeat, and
 * a lookup must give the first child in order of insertion, however children were added, created
 * on demand, renamed or looked up before. A hand-built case covers repeated names, and a random
 * run compares each answer with a plain scan.
 */
#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/io/PersistNode.h>

#include <random>

#include <gtest/gtest.h>

namespace Tarn::Testing {
namespace {

TEST(PersistNode, FindsTheFirstChildOfANameAmongFewAndMany) {
  for (const std::size_t others : {0, 50}) {
    PersistNode root;
    // This reference is used after 50 more children have been added, so children must keep their
    // address as the list grows.
    PersistNode& first = root.addChild("twin");
    for (std::size_t i = 0; i < others; ++i) {
      root.getChild(std::to_string(i), true);
    }
    PersistNode& second = root.addChild("twin");
    if (others > 0) {
      // A search that went on from the last hit would now meet the second twin first, which the
      // next check rules out.
      EXPECT_EQ(&root.getChild(std::to_string(others - 1)), &root.getChildAt(others));  // just before the second twin
    }
    EXPECT_EQ(&root.getChild("twin", true), &first);
    EXPECT_EQ(root.getNumberOfChildren(), others + 2);
    EXPECT_EQ(&root.getChildAt(others + 1), &second);
    EXPECT_EQ(second.getParent(), &root);

    // Renaming must reach the lookup too: the new name finds this child, and "twin" now leads to
    // the second one.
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
  // Forwards, backwards and in jumps. 7 and 40 share no factor, so k * 7 % 40 still visits each
  // child once.
  for (const int step : {1, -1, 7}) {
    for (int k = 0; k < COUNT; ++k) {
      const int i = (step > 0 ? k * step : COUNT - 1 - k) % COUNT;
      const std::string name = "item" + std::to_string(i);
      EXPECT_EQ(root.getChild(name).get<int>(), i);
      // The repeat asks for the child that was found just before.
      EXPECT_EQ(root.getChild(name).get<int>(), i);
    }
  }
  EXPECT_FALSE(root.has("item40"));
}

// Against a scan for the first child of each name, while children are added, found, created and renamed.
TEST(PersistNode, AgreesWithAScanForTheFirstChildOfAName) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // 30 names make duplicates common, 3000 make misses common.
    const int names = seed % 2 ? 30 : 3000;
    const auto name = [&] { return "n" + std::to_string(below(names)); };
    PersistNode root;
    const auto scan = [&](const std::string& wanted) -> const PersistNode* {
      for (std::size_t i = 0; i < root.getNumberOfChildren(); ++i) {
        if (root.getChildAt(i).getName() == wanted) {
          return &root.getChildAt(i);
        }
      }
      return nullptr;
    };
    for (int step = 0; step < 2000; ++step) {
      const std::string wanted = name();
      switch (below(5)) {
        case 0: root.addChild(wanted); break;
        case 1: {
          // The lookup may create the child, so it has to run before the scan. Both within one
          // EXPECT_EQ would leave their order open.
          const PersistNode* child = &root.getChild(wanted, true);
          EXPECT_EQ(child, scan(wanted));
          break;
        }
        case 2:
          if (root.getNumberOfChildren() > 0) {
            root.getChildAt(static_cast<std::size_t>(below(static_cast<int>(root.getNumberOfChildren()))))
                .setName(wanted);
          }
          break;
        // Takes two of the five draws. The scan tells whether the name exists, so getChild(),
        // which throws for a missing name, is called only for a present one.
        default: {
          const PersistNode* expected = scan(wanted);
          EXPECT_EQ(root.has(wanted), expected != nullptr);
          if (expected) {
            EXPECT_EQ(&std::as_const(root).getChild(wanted), expected);
          }
        }
      }
    }
  }
}

TEST(PersistNode, GivesItsValueOnlyAsTheTypeThatWasSet) {
  PersistNode node;
  EXPECT_THROW(node.get<int>(), RuntimeException);
  node.set(5u);
  EXPECT_EQ(node.get<unsigned>(), 5u);
  // 5 would fit into an int, but the type must match exactly; nothing is converted.
  EXPECT_THROW(node.get<int>(), RuntimeException);
}

}  // namespace
}  // namespace Tarn::Testing
