// Hash map from a key to a value: chained buckets, entries carved from blocks of the
// framework's allocator (so a failed allocation raises the memory exception).
#ifndef NEMBRILL_FRAMEWORK_MAP_H
#define NEMBRILL_FRAMEWORK_MAP_H

#include <windows.h>

#include "framework/Memory.h"

// Hashes a key to a bucket and walks that bucket's chain. The table and the first block are
// allocated by the first insertion; removed entries go to a free list that later insertions draw
// from, and blocks are freed only by RemoveAll. Entries are raw memory on which no constructor or
// destructor runs, so KEY and VALUE must be plain types, and KEY must convert to UINT.
template <typename KEY, typename ARG_KEY, typename VALUE, typename ARG_VALUE>
class CMap {
public:
    explicit CMap(int nBlockSize = 10)
        : m_pHashTable(nullptr), m_nHashTableSize(17), m_nCount(0), m_pFreeList(nullptr), m_pBlocks(nullptr),
          m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10)
    {
    }
    ~CMap() { RemoveAll(); }
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    // Sets the number of buckets; only while the map is empty.
    void InitHashTable(UINT nHashSize)
    {
        if (m_nCount != 0)
            return;
        // If the allocation that follows throws, the null table makes the next insertion try again
        // with the old size.
        FreeHashTable();
        AllocateHashTable(nHashSize);
    }

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        const CAssoc* assoc = Find(key);
        if (!assoc)
            return FALSE;
        rValue = assoc->value;
        return TRUE;
    }

    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

    // Inserts a value-initialised entry when the key is absent, so even reading through it can
    // grow the map; Lookup never does.
    VALUE& operator[](ARG_KEY key)
    {
        if (CAssoc* assoc = Find(key))
            return assoc->value;
        if (!m_pHashTable)
            AllocateHashTable(m_nHashTableSize);
        // May throw, but nothing is linked or counted yet, so the map's contents stay as they
        // were.
        CAssoc* assoc = NewAssoc();
        const UINT bucket = Bucket(key);
        assoc->key = key;
        assoc->value = VALUE();
        assoc->pNext = m_pHashTable[bucket];
        m_pHashTable[bucket] = assoc;
        ++m_nCount;
        return assoc->value;
    }

    BOOL RemoveKey(ARG_KEY key)
    {
        if (!m_pHashTable)
            return FALSE;
        // link is the address of the pointer that leads to the entry, either the bucket head or a
        // predecessor's pNext, so unlinking the first entry needs no special case.
        for (CAssoc** link = &m_pHashTable[Bucket(key)]; *link; link = &(*link)->pNext) {
            if ((*link)->key == key) {
                CAssoc* assoc = *link;
                *link = assoc->pNext;
                FreeAssoc(assoc);
                return TRUE;
            }
        }
        return FALSE;
    }

    void RemoveAll()
    {
        FreeHashTable();
        m_nCount = 0;
        // Free entries lie inside the blocks released below, so the list would dangle.
        m_pFreeList = nullptr;
        while (m_pBlocks) {
            CBlock* next = m_pBlocks->pNext;
            AfxFree(m_pBlocks);
            m_pBlocks = next;
        }
    }

private:
    struct CAssoc {
        CAssoc* pNext;
        KEY key;
        VALUE value;
    };
    struct CBlock {
        CBlock* pNext;
    };

    // With 17 buckets, keys 3 and 20 both land in bucket 3. The divisor is never 0, because
    // AllocateHashTable turns 0 into 1.
    UINT Bucket(ARG_KEY key) const { return static_cast<UINT>(key) % m_nHashTableSize; }

    CAssoc* Find(ARG_KEY key) const
    {
        if (!m_pHashTable)
            return nullptr;
        for (CAssoc* assoc = m_pHashTable[Bucket(key)]; assoc; assoc = assoc->pNext) {
            if (assoc->key == key)
                return assoc;
        }
        return nullptr;
    }

    void AllocateHashTable(UINT nHashSize)
    {
        const UINT size = nHashSize ? nHashSize : 1;
        m_pHashTable = static_cast<CAssoc**>(AfxAlloc(sizeof(CAssoc*) * size));
        ZeroMemory(m_pHashTable, sizeof(CAssoc*) * size);
        // Set only after the allocation succeeded, so that Bucket always matches the table in use.
        m_nHashTableSize = size;
    }

    void FreeHashTable()
    {
        AfxFree(m_pHashTable);
        m_pHashTable = nullptr;
    }

    CAssoc* NewAssoc()
    {
        if (!m_pFreeList) {
            CBlock* block = static_cast<CBlock*>(AfxAlloc(sizeof(CBlock) + sizeof(CAssoc) * m_nBlockSize));
            block->pNext = m_pBlocks;
            m_pBlocks = block;
            CAssoc* assocs = reinterpret_cast<CAssoc*>(block + 1);
            // Pushed from last to first, so entry 0 ends at the head and a new block is handed out
            // in address order.
            for (int i = m_nBlockSize - 1; i >= 0; --i) {
                assocs[i].pNext = m_pFreeList;
                m_pFreeList = &assocs[i];
            }
        }
        CAssoc* assoc = m_pFreeList;
        m_pFreeList = assoc->pNext;
        return assoc;
    }

    void FreeAssoc(CAssoc* assoc)
    {
        assoc->pNext = m_pFreeList;
        m_pFreeList = assoc;
        // Undoes the increment in operator[]; NewAssoc itself does not count.
        --m_nCount;
    }

    CAssoc** m_pHashTable;
    UINT m_nHashTableSize;
    int m_nCount;
    CAssoc* m_pFreeList;
    CBlock* m_pBlocks;
    int m_nBlockSize;
};

#endif
