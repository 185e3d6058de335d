#pragma once

#include <tarn/nc/persist/IPersistServer.h>
#include <tarn/nc/persist/PersistVersionStack.h>
#include <tarn/nc/persist/SequentialPersistWriteContext.h>
#include <tarn/utils/SafePointer.h>
#include <tarn/utils/io/OutputStream.h>

namespace persist {

/// Writes members as compact little-endian bytes. Names and structure are not stored, so only the same listing can read
/// them back.
///
/// A member that a reader would skip, because it lies behind `version` in an object that keeps no version, throws
/// WritePersistException: see `IPersistServer::version`.
class TARN_API BinaryPersistWrite : public IPersistServer {
 public:
  /// Owns neither. Errors of the stream reach the caller of the listing.
  BinaryPersistWrite(Tarn::OutputStream* stream, SequentialPersistWriteContext* context)
      : m_stream(stream), m_context(context) {}

  bool reading() const override { return false; }
  bool writing() const override { return true; }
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
  /// Throws IOException for a string of 2^32 bytes or more.
  void stringMember(const char* name, std::string& value) const override;
  void enumMember(const char*, int, int, const char* name, int& value) const override { intMember(name, value); }

 protected:
  /// Throws WritePersistException for a member that a reader would not read.
  void expectRead() const;

  void writeByte(std::uint8_t value) const;
  void writeChars(const char* chars, std::size_t count) const;
  void writeInt(std::int32_t value) const;
  void writeUint(std::uint32_t value) const;
  void writeUint64(std::uint64_t value) const;
  void writeUshort(std::uint16_t value) const;

 private:
  void writeReference(const void* target, bool isClass) const;
  void writeClass(const PersistClass& cls) const;

  Tarn::SafePointer<Tarn::OutputStream> m_stream;
  Tarn::SafePointer<SequentialPersistWriteContext> m_context;
  // What a reader of these bytes will take to be present.
  mutable PersistVersionStack m_versions;
};

}  // namespace persist
