#pragma once

// Groups, cycles, parameters and file formats are named by URIs: one of these roots followed by a path. The roots are
// macros so that a URI is a single literal: TARN_PRIMARY_ROOT "nc/marker". Stored files hold them; they never change.

/// The root of every name that the library writes.
#define TARN_PRIMARY_ROOT "http://nc.tarn-system.example/namespace/"

/// Another root for the same names; `NCStream::remapNamespace` rewrites it to the primary one.
#define TARN_ALTERNATE_ROOT "http://www.tarn.example/namespace/"

/// The scheme and host of the CAM kernel's names, and the root of its "camkernel/" identifiers.
#define TARN_KERNEL_HOST "http://kernel.tarn.example"
#define TARN_KERNEL_ROOT TARN_KERNEL_HOST "/namespace/"
