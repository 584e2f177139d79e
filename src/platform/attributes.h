// File attribute bits as the program uses them on every platform. On Windows they are the
// bits that the folder listing reports; the POSIX backend derives them from the file type and
// mode (see file_system.h).
#pragma once

#include <cstdint>

namespace ostrel::platform {

inline constexpr std::uint32_t kAttrReadonly = 0x1;
inline constexpr std::uint32_t kAttrHidden = 0x2;
inline constexpr std::uint32_t kAttrSystem = 0x4;
inline constexpr std::uint32_t kAttrVolume = 0x8;
inline constexpr std::uint32_t kAttrDirectory = 0x10;
inline constexpr std::uint32_t kAttrArchive = 0x20;
inline constexpr std::uint32_t kAttrDevice = 0x40;
inline constexpr std::uint32_t kAttrNormal = 0x80;
inline constexpr std::uint32_t kAttrTemporary = 0x100;
inline constexpr std::uint32_t kAttrSparseFile = 0x200;
inline constexpr std::uint32_t kAttrReparsePoint = 0x400;
inline constexpr std::uint32_t kAttrCompressed = 0x800;
inline constexpr std::uint32_t kAttrOffline = 0x1000;
inline constexpr std::uint32_t kAttrNotContentIndexed = 0x2000;
inline constexpr std::uint32_t kAttrEncrypted = 0x4000;
inline constexpr std::uint32_t kAttrVirtual = 0x10000;

// The bits that this platform's listings ever set. On POSIX the file type and mode give only
// these (see file_system.h); a condition that another bit be set could never hold here.
#ifdef _WIN32
inline constexpr std::uint32_t kAttrsOfThisPlatform = 0x1FFFF & ~kAttrVolume;
#else
inline constexpr std::uint32_t kAttrsOfThisPlatform = kAttrReadonly | kAttrHidden | kAttrSystem |
                                                      kAttrDirectory | kAttrArchive | kAttrDevice |
                                                      kAttrReparsePoint;
#endif

}  // namespace ostrel::platform
