// Doubly linked list shared by hosts and the library (the renderer's device-context
// operations fill a list the host owns). Nodes come from the process heap, so either
// side may add or remove them; a failed allocation raises CMemoryException*.
// The list has no virtual members, so host and library lay it out alike. Inside a library
// call a failed allocation is reported by the call's result; in the host's own calls the
// exception is the host's (a static object of its own code). CList, POSITION and
// __POSITION are MFC's names: a translation unit includes this header or MFC's, not both.
// Not locked: one thread at a time.
#ifndef NEMBRILL_LIST_H
#define NEMBRILL_LIST_H

#include <windows.h>

#include "nembrill/Exceptions.h"

struct __POSITION {};
typedef __POSITION* POSITION;

template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CList {
public:
    CList() : m_pNodeHead(nullptr), m_pNodeTail(nullptr), m_nCount(0) {}
    ~CList() { RemoveAll(); }
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // The first and last elements and their positions; GetHead and GetTail need a non-empty
    // list, the positions are NULL for an empty one.
    TYPE& GetHead() { return m_pNodeHead->data; }
    TYPE& GetTail() { return m_pNodeTail->data; }
    POSITION GetHeadPosition() const { return reinterpret_cast<POSITION>(m_pNodeHead); }
    POSITION GetTailPosition() const { return reinterpret_cast<POSITION>(m_pNodeTail); }

    // Returns the element at pos and moves pos to the next one (NULL after the tail).
    TYPE& GetNext(POSITION& pos)
    {
        CNode* node = reinterpret_cast<CNode*>(pos);
        pos = reinterpret_cast<POSITION>(node->pNext);
        return node->data;
    }

    // Add an element at either end and return its position.
    POSITION AddHead(ARG_TYPE newElement)
    {
        CNode* node = NewNode(newElement);
        node->pNext = m_pNodeHead;
        if (m_pNodeHead)
            m_pNodeHead->pPrev = node;
        else
            m_pNodeTail = node;
        m_pNodeHead = node;
        return reinterpret_cast<POSITION>(node);
    }

    POSITION AddTail(ARG_TYPE newElement)
    {
        CNode* node = NewNode(newElement);
        node->pPrev = m_pNodeTail;
        if (m_pNodeTail)
            m_pNodeTail->pNext = node;
        else
            m_pNodeHead = node;
        m_pNodeTail = node;
        return reinterpret_cast<POSITION>(node);
    }

    // Removes the first element (the list must not be empty) and returns it.
    TYPE RemoveHead()
    {
        CNode* node = m_pNodeHead;
        TYPE value = node->data;
        m_pNodeHead = node->pNext;
        if (m_pNodeHead)
            m_pNodeHead->pPrev = nullptr;
        else
            m_pNodeTail = nullptr;
        FreeNode(node);
        return value;
    }

    // Removes every element; the destructor does the same.
    void RemoveAll()
    {
        while (m_pNodeHead)
            RemoveHead();
    }

private:
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

    static CMemoryException* OutOfMemory()
    {
        static CMemoryException s_exception;
        return &s_exception;
    }

    CNode* NewNode(ARG_TYPE newElement)
    {
        void* memory = HeapAlloc(GetProcessHeap(), 0, sizeof(CNode));
        if (!memory)
            throw OutOfMemory();
        CNode* node = static_cast<CNode*>(memory);
        node->pNext = nullptr;
        node->pPrev = nullptr;
        node->data = newElement;
        ++m_nCount;
        return node;
    }

    void FreeNode(CNode* node)
    {
        HeapFree(GetProcessHeap(), 0, node);
        --m_nCount;
    }

    CNode* m_pNodeHead;
    CNode* m_pNodeTail;
    int m_nCount;
};

#endif
