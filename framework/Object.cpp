/*
 * Answers type questions by following m_pBaseClass from an object's own record up to CObject,
 * whose null base ends the walk, and sends heap allocation through AfxAlloc and AfxFree.
 */
#include "framework/Object.h"

#include "framework/Memory.h"

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), nullptr};

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* runtimeClass = this; runtimeClass; runtimeClass = runtimeClass->m_pBaseClass) {
        // Compared by address, not by name; a class counts as derived from itself.
        if (runtimeClass == base)
            return TRUE;
    }
    return FALSE;
}

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CObject);
}

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

void* CObject::operator new(size_t size)
{
    return AfxAlloc(size);
}

void CObject::operator delete(void* block)
{
    AfxFree(block);
}
