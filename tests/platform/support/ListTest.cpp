/*
 * Tests BList, an ordered list of untyped pointers, by writing lists as short texts of digits.
 * ListOf() turns "123" into three items, an edit runs on them, and Contents() turns the result
 * back into text to compare. The items are numbers and not real addresses, so nothing here may
 * follow them; the list only has to store, move and compare them. An edit that is refused returns
 * false and leaves the list as it was.
 */
#include <support/List.h>

#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

// Items are small numbers disguised as pointers, so that the list reads as
// text: 1, 2, 3 is "123".
void* Item(intptr_t number)
{
	return reinterpret_cast<void*>(number);
}

// Works as a readable picture only while the items are 1 to 9; a 12 would look the same as 1
// followed by 2.
std::string Contents(const BList& list)
{
	std::string text;
	for (int32 i = 0; i < list.CountItems(); i++)
		text += std::to_string(reinterpret_cast<intptr_t>(list.ItemAt(i)));
	return text;
}

// The digit 0 should stay out of the text, since it would become a NULL item, which looks like the
// answer for a bad index.
BList ListOf(const char* digits)
{
	BList list;
	for (const char* digit = digits; *digit != '\0'; digit++)
		list.AddItem(Item(*digit - '0'));
	return list;
}

// One edit with its return value and the list it must leave behind. Removing by index returns the
// removed pointer and not a bool, so those edits compare it and hand on the outcome.
struct ListCase {
	const char* name;
	const char* start;
	std::function<bool(BList&)> edit;
	bool result;
	const char* expected;
};

// MoveItem() counts its target in the finished list: moving index 1 to 3 in 12345 takes out the 2,
// leaving 1345, and puts it back at index 3 for 13425. Adding 12 to itself at index 1 gives 1, 12,
// 2, so the source must be read correctly while it is being shifted. RemoveItems() cuts a count
// that is too large, so 10 items from index 3 of five removes two, but a start at the end is
// refused. The int32 casts choose removal by index over removal by item.
const ListCase kListCases[] = {
	{ "AddAtFront", "23", [](BList& l) { return l.AddItem(Item(1), 0); }, true, "123" },
	{ "AddAtEnd", "12", [](BList& l) { return l.AddItem(Item(3), 2); }, true, "123" },
	{ "AddPastEnd", "12", [](BList& l) { return l.AddItem(Item(3), 3); }, false, "12" },
	{ "AddNegative", "12", [](BList& l) { return l.AddItem(Item(3), -1); }, false, "12" },
	{ "AddList", "12", [](BList& l) { BList o = ListOf("34"); return l.AddList(&o); }, true,
		"1234" },
	{ "AddListAt", "14", [](BList& l) { BList o = ListOf("23"); return l.AddList(&o, 1); },
		true, "1234" },
	{ "AddListItself", "12", [](BList& l) { return l.AddList(&l, 1); }, true, "1122" },
	{ "AddListNull", "12", [](BList& l) { return l.AddList(NULL); }, false, "12" },
	{ "AddListPastEnd", "12", [](BList& l) { BList o = ListOf("3"); return l.AddList(&o, 5); },
		false, "12" },
	{ "RemoveByItem", "123", [](BList& l) { return l.RemoveItem(Item(2)); }, true, "13" },
	{ "RemoveFirstOfTwins", "121", [](BList& l) { return l.RemoveItem(Item(1)); }, true,
		"21" },
	{ "RemoveMissingItem", "123", [](BList& l) { return l.RemoveItem(Item(7)); }, false,
		"123" },
	{ "RemoveByIndex", "123", [](BList& l) { return l.RemoveItem((int32)0) == Item(1); }, true,
		"23" },
	{ "RemoveLastIndex", "123", [](BList& l) { return l.RemoveItem((int32)2) == Item(3); },
		true, "12" },
	{ "RemoveIndexPastEnd", "123", [](BList& l) { return l.RemoveItem((int32)3) != NULL; },
		false, "123" },
	{ "RemoveItems", "12345", [](BList& l) { return l.RemoveItems(1, 3); }, true, "15" },
	{ "RemoveItemsClamped", "12345", [](BList& l) { return l.RemoveItems(3, 10); }, true,
		"123" },
	{ "RemoveItemsOutside", "123", [](BList& l) { return l.RemoveItems(3, 1); }, false,
		"123" },
	{ "Replace", "123", [](BList& l) { return l.ReplaceItem(1, Item(7)); }, true, "173" },
	{ "ReplacePastEnd", "123", [](BList& l) { return l.ReplaceItem(3, Item(7)); }, false,
		"123" },
	{ "Swap", "123", [](BList& l) { return l.SwapItems(0, 2); }, true, "321" },
	{ "SwapOutside", "123", [](BList& l) { return l.SwapItems(0, 3); }, false, "123" },
	{ "MoveForward", "12345", [](BList& l) { return l.MoveItem(1, 3); }, true, "13425" },
	{ "MoveBackward", "12345", [](BList& l) { return l.MoveItem(4, 0); }, true, "51234" },
	{ "MoveInPlace", "123", [](BList& l) { return l.MoveItem(1, 1); }, true, "123" },
	{ "MoveOutside", "123", [](BList& l) { return l.MoveItem(0, 3); }, false, "123" },
	{ "MakeEmpty", "123", [](BList& l) { l.MakeEmpty(); return l.IsEmpty(); }, true, "" },
};

TEST(BListTest, EditsKeepTheOrder)
{
	for (const ListCase& c : kListCases) {
		// Each case gets a fresh list, so no edit depends on the one before it.
		BList list = ListOf(c.start);
		EXPECT_EQ(c.edit(list), c.result) << c.name;
		EXPECT_EQ(Contents(list), c.expected) << c.name;
	}
}

TEST(BListTest, ReadsItemsAndGuardsIndices)
{
	BList list = ListOf("123");
	EXPECT_EQ(list.CountItems(), 3);
	EXPECT_FALSE(list.IsEmpty());
	EXPECT_EQ(list.ItemAt(0), Item(1));
	// The fast form is only asked for an index that exists; the guarded ItemAt() gets the bad ones
	// below.
	EXPECT_EQ(list.ItemAtFast(2), Item(3));
	EXPECT_EQ(list.ItemAt(3), nullptr);
	EXPECT_EQ(list.ItemAt(-1), nullptr);
	EXPECT_EQ(list.FirstItem(), Item(1));
	EXPECT_EQ(list.LastItem(), Item(3));
	EXPECT_EQ(list.Items()[1], Item(2));
	EXPECT_EQ(list.IndexOf(Item(3)), 2);
	// A missing item answers -1, which no valid index can be.
	EXPECT_EQ(list.IndexOf(Item(9)), -1);
	EXPECT_TRUE(list.HasItem(Item(2)));
	EXPECT_FALSE(list.HasItem((const void*)Item(9)));

	BList empty;
	EXPECT_TRUE(empty.IsEmpty());
	EXPECT_EQ(empty.FirstItem(), nullptr);
	EXPECT_EQ(empty.LastItem(), nullptr);
	EXPECT_EQ(empty.RemoveItem((int32)0), nullptr);
}

TEST(BListTest, CopiesAreIndependent)
{
	BList list = ListOf("12");
	BList copy(list);
	copy.AddItem(Item(3));
	BList assigned;
	// Copying and assigning are followed by a change to the newer list, so a buffer shared by two
	// of them would show up in the older one.
	assigned = copy;
	assigned.RemoveItem((int32)0);
	EXPECT_EQ(Contents(list), "12");
	EXPECT_EQ(Contents(copy), "123");
	EXPECT_EQ(Contents(assigned), "23");
}

// Orders two items by their numbers for SortItems().
int CompareNumbers(const void* a, const void* b)
{
	// The sort hands over pointers to the list's slots.
	intptr_t left = *reinterpret_cast<const intptr_t*>(a);
	intptr_t right = *reinterpret_cast<const intptr_t*>(b);
	// Gives 1, 0 or -1 without subtracting the numbers, whose difference might not fit into an
	// int. For 3 and 1 it is 1 - 0 = 1.
	return (left > right) - (left < right);
}

TEST(BListTest, SortsThroughPointersToSlots)
{
	BList list = ListOf("31524");
	list.SortItems(CompareNumbers);
	EXPECT_EQ(Contents(list), "12345");
}

TEST(BListTest, DoForEachStopsWhenTheFunctionSaysSo)
{
	BList list = ListOf("1234");
	std::string seen;
	// Returning true ends the walk, so 3 is still recorded and 4 is not visited. The lambda has to
	// do without captures to serve as a plain function, which is why the text travels through the
	// extra argument.
	list.DoForEach([](void* item, void* arg) {
		intptr_t number = reinterpret_cast<intptr_t>(item);
		*static_cast<std::string*>(arg) += std::to_string(number);
		return number == 3;
	}, &seen);
	EXPECT_EQ(seen, "123");

	static int sCalls;
	// This form passes no extra argument, so the count lives in a static; it is reset here in case
	// the test runs again in the same process.
	sCalls = 0;
	list.DoForEach([](void*) { sCalls++; return false; });
	EXPECT_EQ(sCalls, 4);
}

}	// namespace
