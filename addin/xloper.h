// The spreadsheet host's tagged value (XLOPER) as its add-in interface lays it out: an 8-byte
// value part followed by a 16-bit type code, its pointers the platform's own size: 16 bytes on
// 32-bit Windows, 24 on 64-bit Windows and Linux; nothing may assume either size.
#pragma once

#include <cstdint>

// 32-bit Windows calls add-ins with standard call; 64-bit Windows has a single convention.
#if defined(_WIN32) && !defined(_WIN64)
#define QX_CALL __stdcall
#define QX_EXPORT __declspec(dllexport)
#elif defined(_WIN32)
#define QX_CALL
#define QX_EXPORT __declspec(dllexport)
#else
#define QX_CALL
#define QX_EXPORT __attribute__((visibility("default")))
#endif

struct XLOPER;

// One rectangle of cells on a sheet.
struct XLREF {
    uint16_t rwFirst;
    uint16_t rwLast;
    uint8_t colFirst;
    uint8_t colLast;
};

// A list of rectangles, for external references.
struct XLMREF {
    uint16_t count;
    XLREF reftbl[1];
};

struct XLOPER {
    union {
        double num;
        char* str;  // counted string: length byte, characters
        uint16_t xbool;
        uint16_t err;
        int16_t w;
        struct {
            uint16_t count;
            XLREF ref;
        } sref;
        struct {
            XLMREF* lpmref;
            uint32_t idSheet;
        } mref;
        struct {
            XLOPER* lparray;
            uint16_t rows;
            uint16_t columns;
        } array;
    } val;
    uint16_t xltype;
};

// Type codes.
constexpr uint16_t xltypeNum = 0x0001;
constexpr uint16_t xltypeStr = 0x0002;
constexpr uint16_t xltypeBool = 0x0004;
constexpr uint16_t xltypeRef = 0x0008;
constexpr uint16_t xltypeErr = 0x0010;
constexpr uint16_t xltypeFlow = 0x0020;
constexpr uint16_t xltypeMulti = 0x0040;
constexpr uint16_t xltypeMissing = 0x0080;
constexpr uint16_t xltypeNil = 0x0100;
constexpr uint16_t xltypeSRef = 0x0400;
constexpr uint16_t xltypeInt = 0x0800;
// Flag bits a host or add-in may set on a value it hands over.
constexpr uint16_t xlbitXLFree = 0x1000;
constexpr uint16_t xlbitDLLFree = 0x4000;
constexpr uint16_t kTypeMask = 0x0FFF;

// Error codes.
constexpr uint16_t xlerrNull = 0;
constexpr uint16_t xlerrDiv0 = 7;
constexpr uint16_t xlerrValue = 15;
constexpr uint16_t xlerrRef = 23;
constexpr uint16_t xlerrName = 29;
constexpr uint16_t xlerrNum = 36;
constexpr uint16_t xlerrNA = 42;

// Return codes of the host callback.
constexpr int xlretSuccess = 0;
constexpr int xlretAbort = 1;
constexpr int xlretInvXlfn = 2;
constexpr int xlretInvCount = 4;
constexpr int xlretInvXloper = 8;
constexpr int xlretStackOvfl = 16;
constexpr int xlretFailed = 32;
constexpr int xlretUncalced = 64;

// Host function numbers.
constexpr int xlFree = 0x4000;
constexpr int xlCoerce = 0x4002;
constexpr int xlGetName = 0x4009;
constexpr int xlfSetName = 88;
constexpr int xlfRegister = 149;
constexpr int xlfAddMenu = 152;
constexpr int xlfDeleteMenu = 158;
constexpr int xlfGetBar = 182;
constexpr int xlfUnregister = 201;
constexpr int xlfRegisterId = 267;
constexpr int xlcAlert = 0x8076;

// The host's array-form callback: on Windows imported by ordinal 3 from the host's call library
// XLCALL32.DLL, elsewhere provided by the process that loads the add-in.
#if defined(_WIN32)
extern "C" __declspec(dllimport) int QX_CALL Excel4v(int xlfn, XLOPER* result, int count, XLOPER* opers[]);
#else
extern "C" int QX_CALL Excel4v(int xlfn, XLOPER* result, int count, XLOPER* opers[]);
#endif
