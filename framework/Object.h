// The framework's root class with its runtime-class record, and heap allocation through
// the framework's allocator (so `new` of a framework object raises CMemoryException*).
// The framework has no message maps, so its classes have no message-map query slot.
#ifndef NEMBRILL_FRAMEWORK_OBJECT_H
#define NEMBRILL_FRAMEWORK_OBJECT_H

#include <windows.h>

#include <cstddef>

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    const CRuntimeClass* m_pBaseClass;

    BOOL IsDerivedFrom(const CRuntimeClass* base) const;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                              \
public:                                                                                                          \
    static const CRuntimeClass class##class_name;                                                                \
    const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                           \
    const CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)),      \
                                                         RUNTIME_CLASS(base_class_name)};                        \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

class CObject {
public:
    static const CRuntimeClass classCObject;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() {}

    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;

    static void* operator new(size_t size);
    static void operator delete(void* block);

protected:
    CObject() {}
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#endif
