#pragma once

/// Marks what the library exports. Everything else is hidden from hosts.
#if !defined(_WIN32)
#define TARN_API __attribute__((visibility("default")))
#elif defined(TARN_BUILDING_LIBRARY)
#define TARN_API __declspec(dllexport)
#elif defined(__MINGW32__)
// MinGW imports by itself. Told to, it would also look in the DLL for the tables of interfaces that only hosts use.
#define TARN_API
#else
#define TARN_API __declspec(dllimport)
#endif
