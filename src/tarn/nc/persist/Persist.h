#pragma once

#include <tarn/nc/persist/IPersistServer.h>
#include <tarn/utils/SafePointer.h>

namespace persist {

/// The front end to which classes list their members. It hands every call to a server that it does not own.
class TARN_API Persist : public IPersistServer {
 public:
  explicit Persist(const IPersistServer* server) : m_server(server) {}

  bool reading() const override { return m_server->reading(); }
  bool writing() const override { return m_server->writing(); }
  void version(int n) const override { m_server->version(n); }
  void startStruct(const char* type, const char* name) const override { m_server->startStruct(type, name); }
  void endStruct() const override { m_server->endStruct(); }
  void startClassMembers(const PersistClass& cls) const override { m_server->startClassMembers(cls); }
  void endClassMembers() const override { m_server->endClassMembers(); }
  void startArrayMember(const char* name, std::size_t count) const override { m_server->startArrayMember(name, count); }
  void endArrayMember() const override { m_server->endArrayMember(); }
  void startObjectMember(const char* name, const PersistClass& cls) const override {
    m_server->startObjectMember(name, cls);
  }
  void endObjectMember() const override { m_server->endObjectMember(); }
  bool startPointerMember(const char* name, const PersistClass& cls, void*& object) const override {
    return m_server->startPointerMember(name, cls, object);
  }
  void endPointerMember() const override { m_server->endPointerMember(); }
  void boolMember(const char* name, bool& value) const override { m_server->boolMember(name, value); }
  void intMember(const char* name, int& value) const override { m_server->intMember(name, value); }
  void size_tMember(const char* name, std::size_t& value) const override { m_server->size_tMember(name, value); }
  void doubleMember(const char* name, double& value) const override { m_server->doubleMember(name, value); }
  void stringMember(const char* name, std::string& value) const override { m_server->stringMember(name, value); }

  /// Expects a value that is being written to lie within the limits.
  void enumMember(const char* type, int minimum, int maximum, const char* name, int& value) const override;

 private:
  Tarn::SafePointer<const IPersistServer> m_server;
};

}  // namespace persist
