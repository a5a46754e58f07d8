// The framework's hash map and the shared doubly linked list.
#include <gtest/gtest.h>

#include <vector>

#include "framework/Map.h"
#include "nembrill/List.h"

namespace {

typedef CMap<UINT, UINT, int*, int*> CIntPointerMap;

TEST(Map, StoresFindsAndRemovesKeysSharingABucket)
{
    CIntPointerMap map(10);
    map.InitHashTable(512);
    EXPECT_EQ(map.GetHashTableSize(), 512u);
    int values[40];
    // The keys are 3, 515, 1027 and so on up to 19971, a stride equal to the table size of 512.
    for (UINT i = 0; i < 40; ++i)
        map.SetAt(i * 512 + 3, &values[i]); // one bucket, four blocks
    EXPECT_EQ(map.GetCount(), 40);
    int* found = nullptr;
    for (UINT i = 0; i < 40; ++i) {
        ASSERT_TRUE(map.Lookup(i * 512 + 3, found));
        EXPECT_EQ(found, &values[i]);
    }
    EXPECT_FALSE(map.Lookup(4, found));
    EXPECT_TRUE(map.RemoveKey(512 * 7 + 3));
    // The first call already took key 3587 out, so a repeat must report false and leave its
    // neighbour 4099 findable.
    EXPECT_FALSE(map.RemoveKey(512 * 7 + 3));
    EXPECT_FALSE(map.Lookup(512 * 7 + 3, found));
    EXPECT_TRUE(map.Lookup(512 * 8 + 3, found));
    // Key 4099 is already present, so this replaces its value instead of adding an entry. The
    // count therefore stays at 39, which is 40 stored less one removed.
    map.SetAt(512 * 8 + 3, &values[0]);
    map.Lookup(512 * 8 + 3, found);
    EXPECT_EQ(found, &values[0]);
    EXPECT_EQ(map.GetCount(), 39);
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_FALSE(map.Lookup(3, found));
    // The subscript operator inserts a missing key, and this also shows that the map can be used
    // again after RemoveAll.
    map[9] = &values[1];
    EXPECT_TRUE(map.Lookup(9, found));
}

TEST(Map, AFailedAllocationLeavesTheMapAsItWas)
{
    // With blocks of two entries, keys 1 and 2 fill the first block, so key 3 is the one that
    // needs new memory.
    CIntPointerMap map(2);
    map.InitHashTable(16);
    int value = 0;
    map.SetAt(1, &value);
    map.SetAt(2, &value);
    AfxFailAllocationAfter(0);
    bool raised = false;
    try {
        map.SetAt(3, &value);
    } catch (CMemoryException*) {
        raised = true;
    }
    // Switched off before the checks so that the later SetAt can get its block and prove the map
    // still works.
    AfxFailAllocationAfter(-1);
    EXPECT_TRUE(raised);
    EXPECT_EQ(map.GetCount(), 2);
    int* found = nullptr;
    EXPECT_FALSE(map.Lookup(3, found));
    map.SetAt(3, &value);
    EXPECT_EQ(map.GetCount(), 3);
}

std::vector<int> Contents(CList<int, int>& list)
{
    std::vector<int> values;
    POSITION position = list.GetHeadPosition();
    // GetNext returns the element and moves the position on. The position becomes null past the
    // tail, and an empty list starts with null and gives an empty vector.
    while (position)
        values.push_back(list.GetNext(position));
    return values;
}

TEST(List, AddsAtBothEndsAndEmpties)
{
    CList<int, int> list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    list.AddTail(2);
    list.AddTail(3);
    list.AddHead(1);
    EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.GetHead(), 1);
    EXPECT_EQ(list.GetTail(), 3);
    EXPECT_EQ(list.RemoveHead(), 1);
    EXPECT_EQ(list.GetCount(), 2);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetTailPosition(), nullptr);
    // In an emptied list the new tail must become the head too, or the walk from the head would
    // miss the 4.
    list.AddTail(4);
    EXPECT_EQ(Contents(list), (std::vector<int>{4}));
}

} // namespace
