// Items of variable-size fields live in shared blocks: held bytes outlive
// the message's changes, copies share items but never each other's room,
// and shared items flatten as copied ones do, also when copies are read
// and dropped on another thread.

#include <app/Message.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <support/DataIO.h>

namespace {

const char* kField = "SysMsg";


// The message's bytes are the yardstick of these tests: two messages count as equal when they
// flatten to the same string.
std::string flatten(const BMessage& message)
{
	// FlattenedSize() sizes the buffer exactly, so Flatten() has no room to spare. A failed
	// Flatten() is reported but does not end the test, and the caller still gets a string of that
	// size.
	std::string bytes(size_t(message.FlattenedSize()), '\0');
	EXPECT_EQ(message.Flatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	return bytes;
}


std::string text_of(const BPrivate::SharedBytes& bytes)
{
	// Built from a length, not up to a NUL, so empty items and items with zero bytes compare
	// correctly.
	return std::string(bytes.Data(), bytes.Length());
}


BMessage with_items(const std::vector<std::string>& items)
{
	// Messages to be compared need the same what code, as it is part of the flattened bytes;
	// 'shar' is used wherever a test builds one by hand.
	BMessage message('shar');
	// The last argument, false, makes the field one of variable-size items, the kind that
	// FindSharedData() gives out. Items keep the order of the vector, so items[1] is found at
	// index 1.
	for (const std::string& item : items)
		message.AddData(kField, B_RAW_TYPE, item.data(), ssize_t(item.size()), false);
	return message;
}

}	// namespace


TEST(MessageSharing, HeldBytesOutliveWhateverTheMessageDoes)
{
	// Each change works on a message of three items whose item 1 is held. The lengths passed leave
	// out the literal's NUL: "other bytes" is 11, shorter than the 13 bytes of "the held item".
	const struct {
		const char* name;
		std::function<void(BMessage*)> change;
	} kCases[] = {
		{ "the item replaced", [](BMessage* message) {
			message->ReplaceData(kField, B_RAW_TYPE, 1, "other bytes", 11); } },
		{ "the item replaced by a longer one", [](BMessage* message) {
			// 5000 bytes cannot fit where the 13 bytes of the old item were, unlike the case
			// before.
			std::string longer(5000, 'x');
			message->ReplaceData(kField, B_RAW_TYPE, 1, longer.data(), ssize_t(longer.size()));
		} },
		{ "the item removed", [](BMessage* message) { message->RemoveData(kField, 1); } },
		{ "the field removed", [](BMessage* message) { message->RemoveName(kField); } },
		{ "the message emptied", [](BMessage* message) { message->MakeEmpty(); } },
		{ "another message assigned", [](BMessage* message) {
			*message = with_items({ "x", "y" }); } },
		{ "read anew", [](BMessage* message) {
			std::string bytes = flatten(with_items({ "p", "q", "r" }));
			message->Unflatten(bytes.data(), ssize_t(bytes.size()));
		} },
		{ "more items added", [](BMessage* message) {
			// 10000 items of 6 bytes add 60000 bytes to the field, far more than the three items
			// it began with.
			for (int i = 0; i < 10000; i++)
				message->AddData(kField, B_RAW_TYPE, "filler", 6, false);
		} },
	};

	for (const auto& testCase : kCases) {
		SCOPED_TRACE(testCase.name);
		// On the heap, so that the message can be deleted while held is still in scope.
		BMessage* message = new BMessage(with_items({ "first", "the held item", "third" }));
		BPrivate::SharedBytes held;
		ASSERT_EQ(message->FindSharedData(kField, B_RAW_TYPE, 1, &held), B_OK);
		testCase.change(message);
		EXPECT_EQ(text_of(held), "the held item");
		delete message;
		// With the message gone, held alone must keep the bytes alive.
		EXPECT_EQ(text_of(held), "the held item");
	}
}


TEST(MessageSharing, CopiesShareItemsButGrowApart)
{
	BMessage original = with_items({ "one", "two" });
	// The copy constructor and the assignment are separate ways to come to share items, so both
	// are tried.
	BMessage copy(original);
	BMessage assigned;
	assigned = original;

	// Each writes into room of its own: none sees another's new items.
	for (int i = 0; i < 300; i++) {
		// The three messages take turns within each round. Were the room after the shared items
		// common to them, "copy 0" would land on "original 0" and the comparisons below would
		// differ.
		std::string item = "original " + std::to_string(i);
		original.AddData(kField, B_RAW_TYPE, item.data(), ssize_t(item.size()), false);
		item = "copy " + std::to_string(i);
		copy.AddData(kField, B_RAW_TYPE, item.data(), ssize_t(item.size()), false);
		item = "assigned " + std::to_string(i);
		assigned.AddData(kField, B_RAW_TYPE, item.data(), ssize_t(item.size()), false);
	}
	// Item 0 is still shared by all three here, so a replacement written in place would turn "one"
	// into "ONE" in the other two as well.
	copy.ReplaceData(kField, B_RAW_TYPE, 0, "ONE", 3);

	std::vector<std::string> originalItems = { "one", "two" };
	std::vector<std::string> copyItems = { "ONE", "two" };
	std::vector<std::string> assignedItems = { "one", "two" };
	for (int i = 0; i < 300; i++) {
		originalItems.push_back("original " + std::to_string(i));
		copyItems.push_back("copy " + std::to_string(i));
		assignedItems.push_back("assigned " + std::to_string(i));
	}
	// The expected messages are built afresh from strings and share nothing with the ones under
	// test.
	EXPECT_EQ(flatten(original), flatten(with_items(originalItems)));
	EXPECT_EQ(flatten(copy), flatten(with_items(copyItems)));
	EXPECT_EQ(flatten(assigned), flatten(with_items(assignedItems)));
}


TEST(MessageSharing, SharedItemsAreFlattenedAsCopiedOnes)
{
	// The empty item and the one of 3 MiB are the edge cases: no bytes at all, and far more than
	// its neighbours.
	BMessage source = with_items({ "alpha", "", std::string(3 * 1024 * 1024, 'b'), "gamma" });
	BMessage shared('shar');
	BMessage copied('shar');
	for (int32 i = 0; i < 4; i++) {
		BPrivate::SharedBytes bytes;
		ASSERT_EQ(source.FindSharedData(kField, B_RAW_TYPE, i, &bytes), B_OK);
		ASSERT_EQ(shared.AddSharedData(kField, B_RAW_TYPE, bytes), B_OK);
		copied.AddData(kField, B_RAW_TYPE, bytes.Data(), ssize_t(bytes.Length()), false);
	}
	// Item 0 becomes "gamma" in both messages, by sharing in one and by copying in the other. The
	// shared message then holds the same bytes of source twice, at index 0 and index 3.
	BPrivate::SharedBytes last;
	ASSERT_EQ(source.FindSharedData(kField, B_RAW_TYPE, 3, &last), B_OK);
	ASSERT_EQ(shared.ReplaceSharedData(kField, B_RAW_TYPE, 0, last), B_OK);
	copied.ReplaceData(kField, B_RAW_TYPE, 0, "gamma", 5);
	EXPECT_EQ(shared.FlattenedSize(), copied.FlattenedSize());
	EXPECT_EQ(flatten(shared), flatten(copied));

	// Read back, the items are the same again.
	std::string bytes = flatten(shared);
	BMessage read;
	ASSERT_EQ(read.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	EXPECT_EQ(flatten(read), bytes);
	BMallocIO stream;
	stream.Write(bytes.data(), bytes.size());
	// Write() leaves the position at the end, so without this the stream would have nothing left
	// to read.
	stream.Seek(0, SEEK_SET);
	BMessage streamed;
	ASSERT_EQ(streamed.Unflatten(&stream), B_OK);
	EXPECT_EQ(flatten(streamed), bytes);

	// Fixed-size items are not shared.
	BMessage numbers;
	numbers.AddInt32("number", 7);
	BPrivate::SharedBytes none;
	// Finding answers B_BAD_TYPE, while adding and replacing answer B_BAD_VALUE, although last
	// itself holds good bytes.
	EXPECT_EQ(numbers.FindSharedData("number", B_INT32_TYPE, 0, &none), B_BAD_TYPE);
	EXPECT_EQ(numbers.AddSharedData("number", B_INT32_TYPE, last), B_BAD_VALUE);
	EXPECT_EQ(numbers.ReplaceSharedData("number", B_INT32_TYPE, 0, last), B_BAD_VALUE);
	// Source has four items, so index 4 is the first one past the end.
	EXPECT_EQ(source.FindSharedData(kField, B_RAW_TYPE, 4, &none), B_BAD_INDEX);
	// Neither of the failed lookups may have put anything into none.
	EXPECT_TRUE(none.IsEmpty());
}


// A message keeps writing into the block its copies share, while another
// thread reads those copies, keeps some of their bytes and drops them: the
// counts of the block's holders and its bytes must stay sound.
TEST(MessageSharing, CopiesReadOnAnotherThreadWhileTheOriginalGrows)
{
	// A copy is made at i = 0, 25, 50 and so on up to 5975: 240 copies, holding 1, 26, 51 and
	// finally 5976 items.
	const int kItems = 6000;
	const int kEvery = 25;
	// Guards copies and finished. The vectors and the fault text below need no lock: the reader
	// alone touches them until join(), and this thread only afterwards.
	std::mutex mutex;
	std::condition_variable handed;
	std::deque<BMessage*> copies;
	bool finished = false;

	std::vector<BPrivate::SharedBytes> held;
	std::vector<std::string> heldExpected;
	std::string fault;
	std::thread reader([&] {
		for (;;) {
			BMessage* copy;
			{
				std::unique_lock<std::mutex> guard(mutex);
				handed.wait(guard, [&] { return finished || !copies.empty(); });
				// The wait ends on work or on finished, so an empty queue here means finished.
				// Copies still queued at that time are read first, and none is leaked.
				if (copies.empty())
					return;
				// The reader now owns the copy and deletes it below. The lock is released before
				// the reading, so that the original can grow meanwhile.
				copy = copies.front();
				copies.pop_front();
			}
			int32 count = 0;
			type_code type;
			copy->GetInfo(kField, &type, &count);
			// The first fault ends the comparing, for later copies too, but they are still taken
			// and deleted.
			for (int32 i = 0; i < count && fault.empty(); i++) {
				const void* data;
				ssize_t size;
				std::string expected = "item " + std::to_string(i);
				if (copy->FindData(kField, B_RAW_TYPE, i, &data, &size) != B_OK
					|| std::string(static_cast<const char*>(data), size_t(size)) != expected)
					fault = "copy of " + std::to_string(count) + " differs at " + std::to_string(i);
			}
			BPrivate::SharedBytes bytes;
			// The last item is kept: a copy of 26 items gives "item 25". It must stay readable
			// after the copy is deleted.
			if (count > 0 && copy->FindSharedData(kField, B_RAW_TYPE, count - 1, &bytes) == B_OK) {
				held.push_back(bytes);
				heldExpected.push_back("item " + std::to_string(count - 1));
			}
			delete copy;
		}
	});

	BMessage original('shar');
	for (int i = 0; i < kItems; i++) {
		std::string item = "item " + std::to_string(i);
		original.AddData(kField, B_RAW_TYPE, item.data(), ssize_t(item.size()), false);
		if (i % kEvery == 0) {
			BMessage* copy = new BMessage(original);
			std::lock_guard<std::mutex> guard(mutex);
			copies.push_back(copy);
			handed.notify_one();
		}
	}
	// Copies still in the queue must go on showing "item 0", not "replaced".
	original.ReplaceData(kField, B_RAW_TYPE, 0, "replaced", 8);
	{
		std::lock_guard<std::mutex> guard(mutex);
		// Set under the mutex, or the reader could test the condition, miss this notification and
		// wait forever.
		finished = true;
		handed.notify_one();
	}
	reader.join();
	// The original lets go of its items before the check, which leaves the bytes to the held
	// handles.
	original.MakeEmpty();

	EXPECT_EQ(fault, "");
	// 6000 / 25 = 240, one handle for each copy. ASSERT, because the loop below indexes both
	// vectors by this size.
	ASSERT_EQ(held.size(), size_t(kItems / kEvery));
	for (size_t i = 0; i < held.size(); i++)
		ASSERT_EQ(text_of(held[i]), heldExpected[i]) << i;
}
