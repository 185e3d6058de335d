#pragma once

#include <tarn/nc/persist/IPersistServer.h>
#include <tarn/nc/persist/PersistClassDatabase.h>
#include <tarn/nc/persist/PersistException.h>
#include <tarn/nc/persist/PersistNodeReadContext.h>
#include <tarn/nc/persist/PersistVersionStack.h>

#include <vector>

namespace persist {

/// Reads members by name from a tree that PersistNodeWrite wrote.
///
/// A missing member or an unknown or unfitting class throws ReadPersistException, a value of another type the node's
/// RuntimeException, and an id that stands for nothing std::out_of_range. Each ends the listing.
class TARN_API PersistNodeRead : public IPersistServer {
 public:
  /// Expects both, and owns neither.
  PersistNodeRead(PersistNodeReadContext* context, const PersistClassDatabase* classDatabase);

  bool reading() const override { return true; }
  bool writing() const override { return false; }
  void version(int n) const override { m_versions.setGate(static_cast<std::uint16_t>(n)); }
  void startStruct(const char* type, const char* name) const override;
  void endStruct() const override { leave(); }
  void startClassMembers(const PersistClass&) const override {}
  void endClassMembers() const override {}
  void startArrayMember(const char* name, std::size_t count) const override;
  void endArrayMember() const override { leave(); }
  void startObjectMember(const char* name, const PersistClass& cls) const override;
  void endObjectMember() const override;
  bool startPointerMember(const char* name, const PersistClass& cls, void*& object) const override;
  void endPointerMember() const override { leave(); }
  void boolMember(const char* name, bool& value) const override;
  void intMember(const char* name, int& value) const override;
  void size_tMember(const char* name, std::size_t& value) const override;
  void doubleMember(const char* name, double& value) const override;
  void stringMember(const char* name, std::string& value) const override;
  void enumMember(const char*, int, int, const char* name, int& value) const override { intMember(name, value); }

 private:
  template <typename Step>
  bool ifPresent(Step step) const;
  template <typename T>
  void readValue(const char* name, T& value) const;
  void enter(const char* name) const;
  void leave() const;
  bool readPointer(const char* name, const PersistClass& declared, void*& object) const;

  Tarn::SafePointer<PersistNodeReadContext> m_context;
  Tarn::SafePointer<const PersistClassDatabase> m_classDatabase;
  mutable PersistVersionStack m_versions;
  // For each open member, whether its node was entered. Asking again at its end would not do: a version listed inside
  // a struct changes the answer.
  mutable std::vector<bool> m_entered;
};

}  // namespace persist
