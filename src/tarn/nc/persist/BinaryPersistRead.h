#pragma once

#include <tarn/nc/persist/IPersistServer.h>
#include <tarn/nc/persist/PersistClassDatabase.h>
#include <tarn/nc/persist/PersistException.h>
#include <tarn/nc/persist/PersistVersionStack.h>
#include <tarn/nc/persist/SequentialPersistReadContext.h>
#include <tarn/utils/SafePointer.h>
#include <tarn/utils/io/InputStream.h>

namespace persist {

/// Reads what BinaryPersistWrite wrote with the same listing, and not a byte more.
///
/// Data that is cut short, or names an unknown or unfitting class, throws ReadPersistException; an id that stands for
/// nothing throws std::out_of_range. Memory is taken only as data arrives.
class TARN_API BinaryPersistRead : public IPersistServer {
 public:
  /// Owns none of the three.
  BinaryPersistRead(Tarn::InputStream* stream, SequentialPersistReadContext* context,
                    const PersistClassDatabase* classDatabase)
      : m_stream(stream), m_context(context), m_classDatabase(classDatabase) {}

  bool reading() const override { return true; }
  bool writing() const override { return false; }
  void version(int n) const override { m_versions.setGate(static_cast<std::uint16_t>(n)); }
  void startStruct(const char*, const char*) const override {}
  void endStruct() const override {}
  void startClassMembers(const PersistClass&) const override {}
  void endClassMembers() const override {}
  void startArrayMember(const char*, std::size_t) const override {}
  void endArrayMember() const override {}
  void startObjectMember(const char*, const PersistClass&) const override { m_versions.startObject(); }
  void endObjectMember() const override { m_versions.endObject(); }
  bool startPointerMember(const char* name, const PersistClass& cls, void*& object) const override;
  void endPointerMember() const override {}
  void boolMember(const char* name, bool& value) const override;
  void intMember(const char* name, int& value) const override;
  void size_tMember(const char* name, std::size_t& value) const override;
  void doubleMember(const char* name, double& value) const override;
  void stringMember(const char* name, std::string& value) const override;
  void enumMember(const char*, int, int, const char* name, int& value) const override { intMember(name, value); }

 protected:
  std::uint8_t readByte() const;
  void readChars(char* chars, std::size_t count) const;
  std::int32_t readInt() const;
  std::uint32_t readUint() const;
  std::uint64_t readUint64() const;
  std::uint16_t readUshort() const;
  double readDouble() const;
  std::string readString() const;

 private:
  struct Reference {
    std::uint32_t id;  // 0 is null
    bool isClass;
  };

  Reference readReference() const;
  std::uint32_t readClassRecord() const;
  void* createObject(std::uint32_t classId, const PersistClass& declared) const;
  std::string readBytes(std::size_t count) const;
  template <typename T>
  T readNumber() const;

  Tarn::SafePointer<Tarn::InputStream> m_stream;
  Tarn::SafePointer<SequentialPersistReadContext> m_context;
  Tarn::SafePointer<const PersistClassDatabase> m_classDatabase;
  mutable PersistVersionStack m_versions;
};

}  // namespace persist
