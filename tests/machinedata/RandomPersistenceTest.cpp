// Random graphs of machine data through both media, and damaged copies of what they wrote.

#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValueRange.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/machinedata/MotionContext.h>

#include <map>
#include <random>
#include <set>
#include <type_traits>

#include <gmock/gmock.h>

#include "support/Persistence.h"

namespace Tarn::Testing {
namespace {

using persist::Persist;

using Kinds = std::tuple<AxisInfo, AxisName, AxisOrdering, AxisValue, AxisValueRange, AxisValues, MachinePartId,
                         MotionContext, PatternInstanceId>;
// A kind is an index into Kinds, so valid kinds run from 0 to KIND_COUNT - 1. Reordering Kinds
// changes what each seed generates.
constexpr int KIND_COUNT = std::tuple_size_v<Kinds>;

// Holds the same nine types as Kinds. A type added there belongs here too, since the graph tests
// hand this database to every read.
const persist::PersistClassDatabase ALL_CLASSES =
    databaseOf<AxisInfo, AxisName, AxisOrdering, AxisValue, AxisValueRange, AxisValues, MachinePartId, MotionContext,
               PatternInstanceId>();

// Turns a kind known at run time into a type: it tries K = 0, 1, 2 and so on, and calls f with a
// tag for the first match. Kind 2 passes over AxisInfo and AxisName and calls f with AxisOrdering.
// A kind outside the tuple calls nothing.
template <typename F, int K = 0>
void withKind(int kind, F&& f) {
  // Ends the recursion. Without it, tuple_element_t would be instantiated one past the last type
  // and fail to compile.
  if constexpr (K < KIND_COUNT) {
    if (kind == K) {
      f(std::type_identity<std::tuple_element_t<K, Kinds>>{});
    } else {
      withKind<F, K + 1>(kind, std::forward<F>(f));
    }
  }
}

// A tree tells members apart by their names.
const std::vector<std::string> MEMBER_NAMES = [] {
  // list() indexes these names by member position, so a graph may have at most 16 members;
  // Generator::kinds() stays at 12 or fewer. The vector lives as long as the program, which keeps
  // the c_str() pointers valid.
  std::vector<std::string> names;
  for (int i = 0; i < 16; ++i) {
    names.push_back("member" + std::to_string(i));
  }
  return names;
}();

/// Pointer members of the given kinds, some null and some sharing a target with an earlier one. Owns its targets.
struct Graph {
  // Runs parallel to pointers: kinds[i] is the only record of the type behind the void* at
  // pointers[i], so the two must stay in step.
  std::vector<int> kinds;
  std::vector<void*> pointers;

  // The size is taken from the member kinds, not from the moved-from parameter. That works because
  // kinds is declared, and so initialized, before pointers.
  explicit Graph(std::vector<int> memberKinds) : kinds(std::move(memberKinds)), pointers(kinds.size(), nullptr) {}
  // A copy would delete the same targets a second time.
  Graph(const Graph&) = delete;
  ~Graph() {
    // Members may share a target, so each address is remembered and deleted only when it is first
    // met. The cast back to T is needed for the right destructor to run.
    std::set<void*> deleted;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      if (pointers[i] && deleted.insert(pointers[i]).second) {
        withKind(kinds[i], [&]<typename T>(std::type_identity<T>) { delete static_cast<T*>(pointers[i]); });
      }
    }
  }

  // Serves for writing and for reading; the Persist passed in decides which. A reading graph needs
  // the same kinds in the same order as the written one.
  void list(const Persist& p) {
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      withKind(kinds[i], [&]<typename T>(std::type_identity<T>) {
        T* pointer = static_cast<T*>(pointers[i]);
        try {
          serializePointer(p, MEMBER_NAMES[i].c_str(), pointer);
        } catch (...) {
          // Whatever the call left in the local pointer is kept even when it throws, so that the
          // destructor frees it. Otherwise a target created before the failure would leak.
          pointers[i] = pointer;
          throw;
        }
        pointers[i] = pointer;
      });
    }
  }

  /// For each member: -1 for null, else the position of the first member with the same target.
  std::vector<int> shape() const {
    // Describes sharing without addresses, so that two graphs can be compared. Pointers {p, null,
    // q, p} give {0, -1, 2, 0}, because try_emplace leaves the first position in place.
    std::vector<int> firsts;
    std::map<void*, int> seen;
    for (std::size_t i = 0; i < pointers.size(); ++i) {
      firsts.push_back(pointers[i] ? seen.try_emplace(pointers[i], static_cast<int>(i)).first->second : -1);
    }
    return firsts;
  }
};

// Draws everything from one seeded engine, so the data depends on the order of the calls: an extra
// draw anywhere changes all that follows for that seed.
class Generator {
 public:
  explicit Generator(unsigned seed) : m_random(seed) {}

  // Gives 0 to n - 1. n must be at least 1, since the distribution needs a lower bound no greater
  // than its upper one.
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

  std::string text() {
    // One text in ten has 70,000 to 70,002 bytes, more than a 16-bit length can count. The others
    // have 0 to 11, so empty texts occur too.
    const int length = below(10) == 0 ? 70'000 + below(3) : below(12);
    std::string text(static_cast<std::size_t>(length), '\0');
    for (char& c : text) {
      // Any byte value may appear, including embedded zeros and sequences that are not valid
      // UTF-8.
      c = static_cast<char>(below(256));
    }
    return text;
  }

  double number() {
    // Covers both signed zeros, a value near the top of the double range and the smallest
    // denormal. NaN is absent; it is unequal even to itself.
    static const double SPECIAL[] = {0.0, -0.0, 1e308, -5e-324, Math::INFINITE_VALUE, -Math::INFINITE_VALUE};
    return below(4) == 0 ? SPECIAL[below(6)] : std::uniform_real_distribution<double>(-1e4, 1e4)(m_random);
  }

  // One id in five is among the three largest int values, the rest lie between 0 and 99,999.
  int id() { return below(5) == 0 ? std::numeric_limits<int>::max() - below(3) : below(100'000); }

  // The caller owns the result. A new kind needs its own branch: the last one returns a
  // PatternInstanceId and would not compile for another T.
  template <typename T>
  T* make() {
    if constexpr (std::is_same_v<T, AxisName>) {
      return new AxisName(text());
    } else if constexpr (std::is_same_v<T, MachinePartId>) {
      return new MachinePartId(text());
    } else if constexpr (std::is_same_v<T, AxisInfo>) {
      return new AxisInfo(MachinePartId(text()), AxisName(text()));
    } else if constexpr (std::is_same_v<T, AxisValue>) {
      return new AxisValue(number());
    } else if constexpr (std::is_same_v<T, AxisValueRange>) {
      const double a = number();
      const double b = number();
      // One non-finite end makes the whole range unbounded. Finite ends are put in order, so 5 and
      // -2 give the range from -2 to 5.
      if (!std::isfinite(a) || !std::isfinite(b)) {
        return new AxisValueRange(-Math::INFINITE_VALUE, Math::INFINITE_VALUE);
      }
      return new AxisValueRange(std::min(a, b), std::max(a, b));
    } else if constexpr (std::is_same_v<T, AxisValues>) {
      // One in eight has 3000 values; the others have 0 to 5.
      auto* values = new AxisValues(below(8) == 0 ? 3000 : below(6));
      for (int i = 0; i < values->size(); ++i) {
        values->setValue(i, number());
      }
      return values;
    } else if constexpr (std::is_same_v<T, AxisOrdering>) {
      auto* ordering = new AxisOrdering();
      for (int i = below(5); i > 0; --i) {
        ordering->append(AxisInfo(MachinePartId(text()), AxisName(text())));
      }
      return ordering;
    } else if constexpr (std::is_same_v<T, MotionContext>) {
      auto* context = new MotionContext();
      // Toolpath and machine are set together or not at all, so contexts with these ids untouched
      // are also generated.
      if (below(2)) {
        context->setToolpathId(id());
        context->setMachineId(id());
      }
      if (below(2)) {
        context->setNcProgramId(id());
      }
      context->setWorkOffset(below(100));
      // Opens up to three nested patterns and leaves them open, so the context is persisted in the
      // middle of its patterns.
      for (int depth = below(4); depth > 0; --depth) {
        context->openPattern(id());
        context->setPatternInstance(1 + below(50));
      }
      return context;
    } else {
      // An id of 0 gives -1 here, and the largest int still fits because 1 is subtracted, not
      // added.
      return new PatternInstanceId(id() - 1, id() - 1);
    }
  }

  /// Up to a dozen members; a quarter are null and a quarter refer back to an earlier target of their kind.
  void fill(Graph& graph) {
    for (std::size_t i = 0; i < graph.kinds.size(); ++i) {
      const int choice = below(4);
      if (choice == 0) {
        continue;
      }
      if (choice == 1) {
        // Only an earlier member of the same kind can be shared, since the target will be cast to
        // that kind's type. On a mismatch, or for the first member, a new object is made instead.
        // An earlier null is copied as null.
        const int earlier = i > 0 ? below(static_cast<int>(i)) : 0;
        if (i > 0 && graph.kinds[earlier] == graph.kinds[i]) {
          graph.pointers[i] = graph.pointers[earlier];
          continue;
        }
      }
      withKind(graph.kinds[i], [&]<typename T>(std::type_identity<T>) { graph.pointers[i] = make<T>(); });
    }
  }

  std::vector<int> kinds() {
    std::vector<int> kinds(static_cast<std::size_t>(below(13)));
    // Each member takes the common kind with a chance of one half, plus whatever the free draw
    // adds. Without this bias, few members would find an earlier one of their kind to share with.
    const int common = below(KIND_COUNT);
    for (int& kind : kinds) {
      kind = below(2) ? common : below(KIND_COUNT);
    }
    return kinds;
  }

  std::mt19937& engine() { return m_random; }

 private:
  std::mt19937 m_random;
};

std::string bytesFrom(Graph& graph) {
  return writeBytes([&](const Persist& p) { graph.list(p); });
}

/// Reading damaged data may only be refused.
template <typename Read>
void expectRefusedOrRead(Read read, const std::string& what) {
  // RuntimeException and out_of_range count as refusals. Any other standard exception, such as a
  // failed allocation for a damaged size, fails the test.
  try {
    read();
  } catch (const Tarn::RuntimeException&) {
  } catch (const std::out_of_range&) {
  } catch (const std::exception& e) {
    ADD_FAILURE() << what << ": " << e.what();
  }
}

TEST(MachineDataRandomPersistence, GraphsComeBackWithTheirValuesAndSharingInBothMedia) {
  for (unsigned seed = 1; seed <= 150; ++seed) {
    SCOPED_TRACE(seed);
    Generator generator(seed);
    Graph written(generator.kinds());
    generator.fill(written);
    const std::string bytes = bytesFrom(written);

    Graph fromBytes(written.kinds);
    readBytes(bytes, ALL_CLASSES, [&](const Persist& p) { fromBytes.list(p); });
    EXPECT_EQ(fromBytes.shape(), written.shape());
    // Writing the graph that was read and comparing bytes checks all values at once; shape()
    // checks the sharing separately.
    EXPECT_EQ(bytesFrom(fromBytes), bytes);

    PersistNode root;
    writeNodes(root, inStruct([&](const Persist& p) { written.list(p); }));
    Graph fromNodes(written.kinds);
    readNodes(root, ALL_CLASSES, inStruct([&](const Persist& p) { fromNodes.list(p); }));
    EXPECT_EQ(fromNodes.shape(), written.shape());
    // The tree's result is also compared in byte form, so both media have to yield the same graph.
    EXPECT_EQ(bytesFrom(fromNodes), bytes);
  }
}

TEST(MachineDataRandomPersistence, EachClassHeldByValueComesBackOrIsRefusedByTheWriter) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    Generator generator(seed);
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
      withKind(kind, [&]<typename T>(std::type_identity<T>) {
        SCOPED_TRACE(std::string(T::ekoStaticClass().name()) + " seed " + std::to_string(seed));
        const std::unique_ptr<T> written(generator.template make<T>());
        for (const Medium medium : {Medium::BYTES, Medium::NODES}) {
          T read;
          // Follows the object in the data. A reader that consumed too much or too little of the
          // object would not find 12345 here, and readAfter starts at 0 so that an untouched value
          // shows.
          int after = 12345;
          int readAfter = 0;
          const auto copy = [&] {
            transfer(
                medium, {},
                [&](const Persist& p) {
                  serializeObject(p, "object", *written);
                  serialize(p, "after", after);
                },
                [&](const Persist& p) {
                  serializeObject(p, "object", read);
                  serialize(p, "after", readAfter);
                });
          };
          // These two have members of a later version, which only a pointer member records.
          if constexpr (std::is_same_v<T, MotionContext> || std::is_same_v<T, AxisOrdering>) {
            EXPECT_THROW(copy(), persist::WritePersistException);
          } else {
            // The generic lambda discards this branch for the two types above, so they are never
            // compared with == here.
            copy();
            EXPECT_EQ(read, *written);
            EXPECT_EQ(readAfter, 12345);
          }
        }
      });
    }
  }
}

TEST(MachineDataRandomPersistence, DamagedBytesAreRefusedOrReadButNeverTrusted) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    Generator generator(seed);
    Graph written(generator.kinds());
    generator.fill(written);
    const std::string bytes = bytesFrom(written);
    const auto read = [&](const std::string& damaged) {
      // Each read gets a fresh graph, whose destructor frees what was stored before a failure.
      Graph target(written.kinds);
      readBytes(damaged, ALL_CLASSES, [&](const Persist& p) { target.list(p); });
    };
    // 1000 bytes give a step of 5 and 200 lengths. Below 200 bytes the division gives 0, and the
    // minimum of 1 keeps the loop moving.
    const std::size_t step = std::max<std::size_t>(1, bytes.size() / 200);
    // Stops short of the full length, as only a strict prefix has to be refused.
    for (std::size_t length = 0; length < bytes.size(); length += step) {
      EXPECT_THROW(read(bytes.substr(0, length)), persist::ReadPersistException) << length;
    }
    // An empty file offers no position to damage, and below(0) would break its precondition.
    for (int trial = 0; trial < 200 && !bytes.empty(); ++trial) {
      std::string damaged = bytes;
      for (int flips = 1 + generator.below(3); flips > 0; --flips) {
        const auto at = static_cast<std::size_t>(generator.below(static_cast<int>(damaged.size())));
        // The new byte can equal the old one, so a damaged copy may still be intact. That is one
        // reason why a successful read is accepted.
        damaged[at] = static_cast<char>(generator.below(4) == 0 ? 0xFF : generator.below(256));
      }
      expectRefusedOrRead([&] { read(damaged); }, "flipped");
    }
  }
}

/// Every node of the tree in depth-first order.
void collect(PersistNode& node, std::vector<PersistNode*>& nodes) {
  // The root goes in first, so the list is never empty and a random pick from it always has a
  // candidate.
  nodes.push_back(&node);
  for (std::size_t i = 0; i < node.getNumberOfChildren(); ++i) {
    collect(node.getChildAt(i), nodes);
  }
}

TEST(MachineDataRandomPersistence, DamagedTreesAreRefusedOrReadButNeverTrusted) {
  const std::string classNames[] = {"pointer", "array", "struct", "size_t", "MotionContext", "AxisName", "Nothing"};
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    Generator generator(seed);
    Graph written(generator.kinds());
    generator.fill(written);
    for (int trial = 0; trial < 40; ++trial) {
      // The tree is written anew for each trial because the damage is done in place; otherwise
      // changes would pile up.
      PersistNode root;
      writeNodes(root, inStruct([&](const Persist& p) { written.list(p); }));
      std::vector<PersistNode*> nodes;
      collect(root, nodes);
      PersistNode& node = *nodes[static_cast<std::size_t>(generator.below(static_cast<int>(nodes.size())))];
      switch (generator.below(6)) {
        case 0: node.setName("objectId"); break;
        case 1: node.setType(classNames[generator.below(7)]); break;
        // The product wraps as unsigned: factors 0 to 3 give 0, 0x7FFFFFFF, 0xFFFFFFFE and
        // 0x7FFFFFFD.
        case 2: node.set<unsigned>(static_cast<unsigned>(generator.below(4)) * 0x7FFFFFFFu); break;
        case 3: node.set<std::string>("x"); break;
        case 4: node.setVersion(static_cast<std::uint32_t>(generator.below(4))); break;
        default: node.addChild(generator.below(2) ? "objectId" : "item1").set<unsigned>(1); break;
      }
      expectRefusedOrRead(
          [&] {
            Graph target(written.kinds);
            readNodes(root, ALL_CLASSES, inStruct([&](const Persist& p) { target.list(p); }));
          },
          "damaged tree");
    }
  }
}

}  // namespace
}  // namespace Tarn::Testing
