#pragma once

/// Marks what the library exports. Everything else is hidden from hosts.
#if !defined(_WIN32)
#define TARN_API __attribute__((visibility("default")))
#elif defined(TARN_BUILDING_LIBRARY)
#define TARN_API __declspec(dllexport)
#else
#define TARN_API __declspec(dllimport)
#endif
