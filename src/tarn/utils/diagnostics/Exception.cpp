/*
 * Converts messages between wide strings and the narrow text that std::runtime_error holds, and
 * names an exception by its run-time type.
 */
#include <tarn/utils/diagnostics/Exception.h>
#include <tarn/utils/text/Messages.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace Tarn {

Exception::Exception(const std::wstring& message) : std::runtime_error(Messages::getAsString(message)) {}

std::wstring Exception::getMessage() const { return Messages::getAsWideString(what()); }

std::string Exception::getTypeName() const {
  const char* name = typeid(*this).name();
#if __has_include(<cxxabi.h>)
  // The demangled name is allocated with malloc, hence std::free; null means failure and leaves
  // the raw name.
  const std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, nullptr),
                                                        std::free);
  return readable ? readable.get() : name;
#else
  // Drops a leading keyword: "class Tarn::IOException" gives "Tarn::IOException". Without a space,
  // npos + 1 wraps to 0 and the whole name stays.
  const std::string_view withKeyword = name;
  return std::string(withKeyword.substr(withKeyword.find(' ') + 1));
#endif
}

}  // namespace Tarn
