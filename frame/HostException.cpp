#include "frame/HostException.h"

#include <windows.h>

namespace {

// The records the platform compiler's runtime reads for a thrown object on 32-bit x86.
struct TypeDescriptor {
    const void* vftable;
    void* spare;
    char decoratedName[28];
};

struct CatchableType {
    unsigned properties;
    TypeDescriptor* type;
    int memberDisplacement;
    int vbtableDisplacement;
    int vbaseDisplacement;
    int size;
    const void* copyConstructor;
};

template <int Count>
struct CatchableTypeArray {
    int count;
    const CatchableType* types[Count];
};

struct ThrowInfo {
    unsigned attributes;
    const void* destructor;
    const void* forwardCompat;
    const void* catchableTypes;
};

const DWORD kCxxExceptionCode = 0xE06D7363;
const ULONG_PTR kCxxExceptionMagic = 0x19930520;
const unsigned kSimpleType = 1;

TypeDescriptor g_intType = {nullptr, nullptr, ".H"};
TypeDescriptor g_memoryExceptionPointerType = {nullptr, nullptr, ".PAVCMemoryException@@"};
TypeDescriptor g_exceptionPointerType = {nullptr, nullptr, ".PAVCException@@"};
TypeDescriptor g_voidPointerType = {nullptr, nullptr, ".PAX"};

// A scalar caught by value: no displacement to apply, no copy constructor to call.
constexpr CatchableType Scalar(TypeDescriptor* type)
{
    return CatchableType{kSimpleType, type, 0, -1, 0, 4, nullptr};
}

const CatchableType g_catchableInt = Scalar(&g_intType);
const CatchableType g_catchableMemoryExceptionPointer = Scalar(&g_memoryExceptionPointerType);
const CatchableType g_catchableExceptionPointer = Scalar(&g_exceptionPointerType);
const CatchableType g_catchableVoidPointer = Scalar(&g_voidPointerType);

const CatchableTypeArray<1> g_intTypes = {1, {&g_catchableInt}};
// CMemoryException* converts to its base's pointer (at offset 0) and to void*.
const CatchableTypeArray<3> g_memoryExceptionTypes = {
    3, {&g_catchableMemoryExceptionPointer, &g_catchableExceptionPointer, &g_catchableVoidPointer}};

const ThrowInfo g_intThrowInfo = {0, nullptr, nullptr, &g_intTypes};
const ThrowInfo g_memoryExceptionThrowInfo = {0, nullptr, nullptr, &g_memoryExceptionTypes};

// The descriptors carry type_info's virtual table, as the compiler's own do; the C runtime
// the library already loads exports it.
void SetTypeInfoTables()
{
    const void* vftable = reinterpret_cast<const void*>(
        GetProcAddress(GetModuleHandleA("msvcrt.dll"), "??_7type_info@@6B@"));
    TypeDescriptor* const types[] = {&g_intType, &g_memoryExceptionPointerType, &g_exceptionPointerType,
                                     &g_voidPointerType};
    for (TypeDescriptor* type : types)
        type->vftable = vftable;
}

} // namespace

HostException HostException::OfInt(int value)
{
    HostException exception;
    exception.m_throwInfo = &g_intThrowInfo;
    exception.m_object.value = value;
    return exception;
}

HostException HostException::OfMemory(CMemoryException* memory)
{
    HostException exception;
    exception.m_throwInfo = &g_memoryExceptionThrowInfo;
    exception.m_object.memory = memory;
    return exception;
}

void HostException::Raise()
{
    SetTypeInfoTables();
    const ULONG_PTR arguments[3] = {kCxxExceptionMagic, reinterpret_cast<ULONG_PTR>(&m_object),
                                    reinterpret_cast<ULONG_PTR>(m_throwInfo)};
    RaiseException(kCxxExceptionCode, EXCEPTION_NONCONTINUABLE, 3, arguments);
    __builtin_unreachable();
}
