#pragma once

#include <tarn/nc/persist/BinaryReadFromString.h>
#include <tarn/nc/persist/BinaryWriteToString.h>
#include <tarn/nc/persist/PersistNodeRead.h>
#include <tarn/nc/persist/PersistNodeWrite.h>
#include <tarn/nc/persist/Serialize.h>

#include <functional>
#include <memory>
#include <sstream>

namespace Tarn::Testing {

using Listing = std::function<void(const persist::Persist&)>;

/// Bytes from words: two hex digits are a byte, and a word that starts with ' is the text after that.
inline std::string bytesOf(const std::string& words) {
  std::istringstream in(words);
  std::string bytes;
  for (std::string word; in >> word;) {
    bytes += word[0] == '\'' ? word.substr(1) : std::string(1, static_cast<char>(std::stoi(word, nullptr, 16)));
  }
  return bytes;
}

template <typename... Classes>
persist::PersistClassDatabase databaseOf() {
  persist::PersistClassDatabase database;
  (database.addClass(Classes::ekoStaticClass().name(), &Classes::ekoStaticClass()), ...);
  return database;
}

inline std::string writeBytes(const Listing& listing) {
  const persist::BinaryWriteToString writer;
  listing(writer);
  return writer.str();
}

inline void readBytes(const std::string& bytes, const persist::PersistClassDatabase& database, const Listing& listing) {
  listing(persist::BinaryReadFromString(bytes, &database));
}

inline void writeNodes(PersistNode& root, const Listing& listing) {
  persist::PersistNodeWriteContext context(&root);
  const persist::PersistNodeWrite server(&context);
  listing(persist::Persist(&server));
}

inline void readNodes(const PersistNode& root, const persist::PersistClassDatabase& database, const Listing& listing) {
  persist::PersistNodeReadContext context(&root);
  const persist::PersistNodeRead server(&context, &database);
  listing(persist::Persist(&server));
}

enum class Medium { BYTES, NODES };

/// The listing inside a struct, which a node tree needs around loose members.
inline Listing inStruct(Listing listing) {
  return [listing](const persist::Persist& p) {
    p.startStruct("Top", "top");
    listing(p);
    p.endStruct();
  };
}

/// Writes the members of one listing and reads them with another.
inline void transfer(Medium medium, const persist::PersistClassDatabase& database, const Listing& write,
                     const Listing& read) {
  if (medium == Medium::BYTES) {
    readBytes(writeBytes(write), database, read);
  } else {
    PersistNode root;
    writeNodes(root, inStruct(write));
    readNodes(root, database, inStruct(read));
  }
}

/// Lists the object through a pointer member, for writing.
template <typename T>
Listing pointerTo(T& object, const char* name = "object") {
  return [&object, name](const persist::Persist& p) {
    T* pointer = &object;
    serializePointer(p, name, pointer);
  };
}

/// Lists a pointer member for reading. The owner gets the new object even if reading it throws.
template <typename T>
Listing pointerInto(std::unique_ptr<T>& owner, const char* name = "object") {
  return [&owner, name](const persist::Persist& p) {
    T* pointer = nullptr;
    try {
      serializePointer(p, name, pointer);
    } catch (...) {
      owner.reset(pointer);
      throw;
    }
    owner.reset(pointer);
  };
}

}  // namespace Tarn::Testing
