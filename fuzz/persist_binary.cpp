// Reads any bytes as pointer members, each after an int that chooses its declared class. Bad data may only raise the
// documented exceptions, and whatever is accepted must be written and read again unchanged.

#include <tarn/nc/machinedata/AxisOrdering.h>
#include <tarn/nc/machinedata/AxisValueRange.h>
#include <tarn/nc/machinedata/AxisValues.h>
#include <tarn/nc/machinedata/MotionContext.h>
#include <tarn/nc/persist/BinaryReadFromString.h>
#include <tarn/nc/persist/BinaryWriteToString.h>
#include <tarn/nc/persist/Serialize.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace Tarn;
using persist::Persist;
using persist::Persistable;
using persist::PersistClass;

const PersistClass* const CLASSES[] = {
    &AxisInfo::ekoStaticClass(),      &AxisName::ekoStaticClass(),       &AxisOrdering::ekoStaticClass(),
    &AxisValue::ekoStaticClass(),     &AxisValueRange::ekoStaticClass(), &AxisValues::ekoStaticClass(),
    &MachinePartId::ekoStaticClass(), &MotionContext::ekoStaticClass(),  &PatternInstanceId::ekoStaticClass(),
};

struct Member {
  int kind = 0;
  void* object = nullptr;
};

struct Document {
  void list(const Persist& p, Member& member) {
    serialize(p, "kind", member.kind);
    const PersistClass& declared = *CLASSES[static_cast<unsigned>(member.kind) % std::size(CLASSES)];
    const bool membersFollow = p.startPointerMember("object", declared, member.object);
    auto* object = static_cast<Persistable*>(member.object);
    if (object && &object->ekoDynamicClass() != &declared) {
      std::abort();
    }
    if (membersFollow) {
      if (p.reading()) {
        objects.emplace_back(object);
      }
      serializeObject(p, "object", *object);
    }
    p.endPointerMember();
  }

  std::vector<Member> members;
  std::vector<std::unique_ptr<Persistable>> objects;
};

// Keeps the members that come before the first fault, which at the latest is the end of the bytes.
Document readDocument(std::string bytes) {
  persist::PersistClassDatabase database;
  for (const PersistClass* cls : CLASSES) {
    database.addClass(cls->name(), cls);
  }
  const persist::BinaryReadFromString reader(std::move(bytes), &database);
  Document document;
  try {
    while (true) {
      Member member;
      document.list(reader, member);
      document.members.push_back(member);
    }
  } catch (const persist::ReadPersistException&) {
  } catch (const std::out_of_range&) {
  }
  return document;
}

std::string writeDocument(Document document) {
  const persist::BinaryWriteToString writer;
  for (Member& member : document.members) {
    document.list(writer, member);
  }
  return writer.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string accepted = writeDocument(readDocument(std::string(data, data + size)));
  if (writeDocument(readDocument(accepted)) != accepted) {
    std::abort();
  }
  return 0;
}
