#pragma once

#include <tarn/nc/persist/PersistClass.h>

#include <map>
#include <string>

namespace persist {

/// The classes that a reader may create, by their stored names. It starts empty and owns no record.
class TARN_API PersistClassDatabase {
 public:
  /// Replaces an earlier entry of that name.
  void addClass(std::string name, const PersistClass* cls);

  /// Null for an unknown name.
  const PersistClass* lookUpClass(const std::string& name) const;

 private:
  std::map<std::string, const PersistClass*> m_classes;
};

}  // namespace persist
