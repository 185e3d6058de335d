#pragma once

#include <tarn/nc/persist/IPersistServer.h>
#include <tarn/nc/persist/PersistNodeWriteContext.h>
#include <tarn/nc/persist/PersistVersionStack.h>

namespace persist {

/// Writes members as named nodes of a tree, which should start empty. The members of one object need distinct names.
///
/// A value or an array listed outside any struct or object throws RuntimeException. A member that a reader would skip,
/// because it lies behind `version` in an object that keeps no version, throws WritePersistException: see
/// `IPersistServer::version`.
class TARN_API PersistNodeWrite : public IPersistServer {
 public:
  /// Expects a context, which it does not own.
  explicit PersistNodeWrite(PersistNodeWriteContext* context);

  bool reading() const override { return false; }
  bool writing() const override { return true; }
  void version(int n) const override { m_versions.setGate(static_cast<std::uint16_t>(n)); }
  void startStruct(const char* type, const char* name) const override;
  void endStruct() const override { m_context->endMember(); }
  void startClassMembers(const PersistClass&) const override {}
  void endClassMembers() const override {}
  void startArrayMember(const char* name, std::size_t) const override { m_context->startArrayMember(name); }
  void endArrayMember() const override { m_context->endMember(); }
  void startObjectMember(const char* name, const PersistClass& cls) const override;
  void endObjectMember() const override;
  bool startPointerMember(const char* name, const PersistClass& cls, void*& object) const override;
  void endPointerMember() const override { m_context->endMember(); }
  void boolMember(const char* name, bool& value) const override;
  void intMember(const char* name, int& value) const override;
  void size_tMember(const char* name, std::size_t& value) const override;
  void doubleMember(const char* name, double& value) const override;
  void stringMember(const char* name, std::string& value) const override;
  void enumMember(const char*, int, int, const char* name, int& value) const override { intMember(name, value); }

 private:
  template <typename T>
  void writeValue(const char* name, const T& value) const;
  /// Throws WritePersistException for a member that a reader would not read.
  void expectRead() const;

  Tarn::SafePointer<PersistNodeWriteContext> m_context;
  // What a reader of this tree will take to be present.
  mutable PersistVersionStack m_versions;
};

}  // namespace persist
