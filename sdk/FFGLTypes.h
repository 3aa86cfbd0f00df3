// The FFGL 2.x binary interface as a host sees it: the value union, the records the host and the
// plugin exchange by pointer, and the numeric codes. Layouts are pinned for x86-64.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
// C linkage keeps the exported name unmangled, so a host can look it up by its plain name.
#define FFGL_EXPORT extern "C" __declspec(dllexport)
// On x86-64 Windows the compiler accepts __stdcall and ignores it; it matters only for 32-bit
// builds, which the layout asserts below would reject.
#define FFGL_CALL __stdcall
#else
#define FFGL_EXPORT extern "C" __attribute__((visibility("default")))
#define FFGL_CALL
#endif

using FFUInt32 = std::uint32_t;
using FFInstanceID = void*;

// One argument or answer of a plugin call. Nothing in it tells which member is live: the function
// code decides, so both sides must agree per code. Floats travel as their bits in UIntValue.
union FFMixed {
    FFUInt32 UIntValue;
    void* PointerValue;
};
static_assert(sizeof(FFMixed) == 8);

inline FFMixed ffUInt(FFUInt32 v) {
    FFMixed m{};
    // Writing the pointer member first zeroes all eight bytes; UIntValue then fills only four, so
    // a host that reads the whole word finds no stray upper half.
    m.PointerValue = nullptr;
    m.UIntValue = v;
    return m;
}
// The union holds a plain void*, so const is cast away here; strings such as parameter names,
// which the plugin still owns, go out this way.
inline FFMixed ffPointer(const void* p) {
    FFMixed m{};
    m.PointerValue = const_cast<void*>(p);
    return m;
}

using FFPlugMain = FFMixed(FFGL_CALL*)(FFUInt32 code, FFMixed input, FFInstanceID instance);
using FFLogFunction = void (*)(const char*);
using FFSetLogCallback = void(FFGL_CALL*)(FFLogFunction);

namespace ffgl {

inline constexpr FFUInt32 kSuccess = 0;
// All bits set. Read as a float this is a NaN, so it cannot be mistaken for an ordinary parameter
// value.
inline constexpr FFUInt32 kFail = 0xFFFFFFFFu;
inline constexpr FFUInt32 kTrue = 1;
inline constexpr FFUInt32 kFalse = 0;

inline constexpr FFUInt32 kTypeEffect = 0;
inline constexpr FFUInt32 kTypeSource = 1;
inline constexpr FFUInt32 kTypeMixer = 2;

// These numbers go to the host as the answer to kGetParameterType, so they are part of the
// interface and must not be renumbered.
enum ParamType : FFUInt32 {
    kParamBoolean = 0,
    kParamEvent = 1,
    kParamRed = 2,
    kParamGreen = 3,
    kParamBlue = 4,
    kParamXPos = 5,
    kParamYPos = 6,
    kParamStandard = 10,
    kParamOption = 11,
    kParamBuffer = 12,
    kParamInteger = 13,
    kParamFile = 14,
    kParamText = 100,
    kParamHue = 200,
    kParamSaturation = 201,
    kParamBrightness = 202,
    kParamAlpha = 203,
};

enum Capability : FFUInt32 {
    kCapSetTime = 5,
    kCapMinInputFrames = 10,
    kCapMaxInputFrames = 11,
    kCapTopLeftTextureOrientation = 16,
};

// First argument of a plugin call. A code the dispatcher has no case for, kInitialiseV1 among
// them, is answered with kFail.
enum FunctionCode : FFUInt32 {
    kGetInfo = 0,
    kInitialiseV1 = 1,
    kDeinitialise = 2,
    kGetNumParameters = 4,
    kGetParameterName = 5,
    kGetParameterDefault = 6,
    kGetParameterDisplay = 7,
    kSetParameter = 8,
    kGetParameter = 9,
    kGetPluginCaps = 10,
    kGetExtendedInfo = 13,
    kGetParameterType = 15,
    kGetInputStatus = 16,
    kProcessOpenGL = 17,
    kInstantiateGL = 18,
    kDeinstantiateGL = 19,
    kSetTime = 20,
    kConnect = 21,
    kDisconnect = 22,
    kResize = 23,
    kGetNumParameterElements = 31,
    kGetParameterUsage = 32,
    kGetPluginShortName = 33,
    kInitialiseV2 = 34,
    kGetParameterElementName = 35,
    kGetParameterElementValue = 36,
    kSetParameterElementValue = 37,
    kSetBeatInfo = 38,
    kSetHostInfo = 39,
    kSetSampleRate = 40,
    kGetRange = 41,
    kGetParameterVisibility = 45,
    kGetParameterEvents = 46,
    kEnablePluginCap = 49,
    kGetParameterGroup = 50,
    kGetParameterDisplayName = 51,
};

}  // namespace ffgl

// 4 + 4 + 4 + 16 + 4 = 32 bytes with no padding, since no member needs more than 4-byte alignment.
struct PluginInfoStruct {
    FFUInt32 APIMajorVersion;
    FFUInt32 APIMinorVersion;
    char PluginUniqueID[4];
    char PluginName[16];
    FFUInt32 PluginType;
};
static_assert(sizeof(PluginInfoStruct) == 32 && alignof(PluginInfoStruct) == 4);
static_assert(offsetof(PluginInfoStruct, PluginUniqueID) == 8);
static_assert(offsetof(PluginInfoStruct, PluginName) == 12);
static_assert(offsetof(PluginInfoStruct, PluginType) == 28);

// FreeFrameExtendedDataSize ends at 28 and the next pointer needs a multiple of 8, so four padding
// bytes follow it.
struct PluginExtendedInfoStruct {
    FFUInt32 PluginMajorVersion;
    FFUInt32 PluginMinorVersion;
    const char* Description;
    const char* About;
    FFUInt32 FreeFrameExtendedDataSize;
    void* FreeFrameExtendedDataBlock;
};
static_assert(sizeof(PluginExtendedInfoStruct) == 40);
static_assert(offsetof(PluginExtendedInfoStruct, Description) == 8);
static_assert(offsetof(PluginExtendedInfoStruct, About) == 16);
static_assert(offsetof(PluginExtendedInfoStruct, FreeFrameExtendedDataSize) == 24);
static_assert(offsetof(PluginExtendedInfoStruct, FreeFrameExtendedDataBlock) == 32);

struct FFGLViewportStruct {
    FFUInt32 x, y, width, height;
};
static_assert(sizeof(FFGLViewportStruct) == 16);

struct FFGLTextureStruct {
    FFUInt32 Width;
    FFUInt32 Height;
    FFUInt32 HardwareWidth;
    FFUInt32 HardwareHeight;
    FFUInt32 Handle;
};
static_assert(sizeof(FFGLTextureStruct) == 20 && alignof(FFGLTextureStruct) == 4);

// inputTextures points to an array of record pointers, not of records. The tail is padded from 20
// to 24 bytes for the pointer alignment.
struct ProcessOpenGLStruct {
    FFUInt32 numInputTextures;
    FFGLTextureStruct** inputTextures;
    FFUInt32 HostFBO;
};
static_assert(sizeof(ProcessOpenGLStruct) == 24);
static_assert(offsetof(ProcessOpenGLStruct, inputTextures) == 8);
static_assert(offsetof(ProcessOpenGLStruct, HostFBO) == 16);

// The new value is a float's bits in UIntValue: 0.5 arrives as 0x3F000000.
struct SetParameterStruct {
    FFUInt32 ParameterNumber;
    FFMixed NewParameterValue;
};
static_assert(sizeof(SetParameterStruct) == 16);
static_assert(offsetof(SetParameterStruct, NewParameterValue) == 8);

struct GetParameterElementStruct {
    FFUInt32 ParameterNumber;
    FFUInt32 ElementNumber;
};
static_assert(sizeof(GetParameterElementStruct) == 8);

struct SetParameterElementValueStruct {
    FFUInt32 ParameterNumber;
    FFUInt32 ElementNumber;
    FFMixed NewParameterValue;
};
static_assert(sizeof(SetParameterElementValueStruct) == 16);
static_assert(offsetof(SetParameterElementValueStruct, NewParameterValue) == 8);

struct SetBeatInfoStruct {
    float bpm;
    float barPhase;
};
static_assert(sizeof(SetBeatInfoStruct) == 8);

struct SetHostInfoStruct {
    const char* name;
    const char* version;
};
static_assert(sizeof(SetHostInfoStruct) == 16);

struct RangeStruct {
    float min;
    float max;
};
// Both request and answer: the host fills in parameterNumber and the plugin writes range into the
// same record.
struct GetRangeStruct {
    FFUInt32 parameterNumber;
    RangeStruct range;
};
static_assert(sizeof(GetRangeStruct) == 12);
static_assert(offsetof(GetRangeStruct, range) == 4);

struct ParamEventStruct {
    FFUInt32 ParameterNumber;
    std::uint64_t eventFlags;
};
static_assert(sizeof(ParamEventStruct) == 16);
static_assert(offsetof(ParamEventStruct, eventFlags) == 8);

struct GetParamEventsStruct {
    FFUInt32 numEvents;
    ParamEventStruct* events;
};
static_assert(sizeof(GetParamEventsStruct) == 16);
static_assert(offsetof(GetParamEventsStruct, events) == 8);

// maxToWrite counts the terminator too, so 16 leaves room for 15 characters.
struct GetStringStruct {
    char* buffer;
    FFUInt32 maxToWrite;
};
struct GetParameterGroupStruct {
    FFUInt32 parameterNumber;
    GetStringStruct stringBuffer;
};
static_assert(sizeof(GetParameterGroupStruct) == 24);
static_assert(offsetof(GetParameterGroupStruct, stringBuffer) == 8);
static_assert(offsetof(GetParameterGroupStruct, stringBuffer.maxToWrite) == 16);

// Copies the bits without converting the number: 0x3F800000 becomes 1.0f, not 1065353216.0f.
inline float ffFloatFromBits(FFUInt32 bits) {
    return std::bit_cast<float>(bits);
}
inline FFUInt32 ffBitsFromFloat(float f) {
    return std::bit_cast<FFUInt32>(f);
}
