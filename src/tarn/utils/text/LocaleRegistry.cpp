/*
 * Keeps the texts in one map that is created on first use and guarded by its mutex.
 */
#include <tarn/utils/text/LocaleRegistry.h>

#include <map>
#include <mutex>

namespace Tarn {
namespace {

struct Registry {
  std::mutex mutex;
  // std::less<> lets find take a string view without building a string.
  std::map<std::wstring, std::wstring, std::less<>> texts;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

void LocaleRegistry::registerMessage(std::wstring_view identifier, std::wstring_view text) {
  const std::lock_guard lock(registry().mutex);
  registry().texts.try_emplace(std::wstring(identifier), text);
}

LocalizedMessage LocaleRegistry::get(std::wstring_view identifier) {
  const std::lock_guard lock(registry().mutex);
  const auto found = registry().texts.find(identifier);
  return LocalizedMessage(found != registry().texts.end() ? found->second : std::wstring(identifier));
}

LocalizedMessage LocaleRegistry::localize(std::wstring_view english) {
  // Both calls lock the mutex, which is not recursive, so no lock may be held here.
  registerMessage(english, english);
  return get(english);
}

}  // namespace Tarn
