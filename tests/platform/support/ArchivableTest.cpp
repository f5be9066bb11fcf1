/*
 * Follows an object into a BMessage and back out by its class name. Sample stands for an
 * archivable class: the base class stores the name, Sample adds its value, and
 * instantiate_object() reaches Sample::Instantiate through the registry under that name. The
 * registry is shared by all tests in the process, so the one registration at file scope serves
 * each lookup of "Sample".
 */
#include <support/Archivable.h>

#include <app/Message.h>

#include <cerrno>
#include <memory>

#include <gtest/gtest.h>

namespace {

class Sample : public BArchivable {
public:
	Sample(int32 value) : fValue(value) {}

	Sample(BMessage* from)
		:
		BArchivable(from),
		fValue(0)
	{
		// fValue already holds 0 at this point, so the member is set whatever the lookup finds.
		from->FindInt32("value", &fValue);
	}

	status_t Archive(BMessage* into, bool deep = true) const override
	{
		// The base goes first because it writes the class name and turns down a NULL message with
		// B_BAD_VALUE; returning early then keeps the line below from using that NULL.
		status_t status = BArchivable::Archive(into, deep);
		if (status != B_OK)
			return status;
		return into->AddInt32("value", fValue);
	}

	static BArchivable* Instantiate(BMessage* from)
	{
		// An archive of some other class gives NULL and no half-filled Sample. On success the
		// caller owns the new object.
		if (!validate_instantiation(from, "Sample"))
			return NULL;
		return new Sample(from);
	}

	int32 fValue;
};

}	// namespace

B_REGISTER_ARCHIVABLE(Sample);

namespace {

TEST(BArchivableTest, ArchiveNamesTheClass)
{
	Sample sample(7);
	BMessage archive;
	ASSERT_EQ(sample.Archive(&archive), B_OK);
	const char* name = NULL;
	ASSERT_EQ(archive.FindString(B_CLASS_FIELD, &name), B_OK);
	EXPECT_STREQ(name, "Sample");
	EXPECT_EQ(sample.Archive(NULL), B_BAD_VALUE);
}

struct ValidateCase {
	const char* archivedClass;		// NULL: no class field
	const char* askedClass;
	bool valid;
};

// Only an exact name passes: a different case, a shortened name, a NULL question and an archive
// without the field are all refused.
const ValidateCase kValidateCases[] = {
	{ "Sample", "Sample", true },
	{ "Sample", "Other", false },
	{ "Sample", "sample", false },
	{ "Sample", "Sampl", false },
	{ "Sample", NULL, false },
	{ NULL, "Sample", false },
};

TEST(BArchivableTest, ValidateAcceptsOnlyTheArchivedClass)
{
	for (const ValidateCase& c : kValidateCases) {
		BMessage archive;
		if (c.archivedClass != NULL)
			archive.AddString(B_CLASS_FIELD, c.archivedClass);
		EXPECT_EQ(validate_instantiation(&archive, c.askedClass), c.valid)
			<< (c.archivedClass != NULL ? c.archivedClass : "NULL") << " as "
			<< (c.askedClass != NULL ? c.askedClass : "NULL");
	}
	EXPECT_FALSE(validate_instantiation(NULL, "Sample"));
}

TEST(BArchivableTest, ValidateLooksAtEveryClassName)
{
	// The class field can hold several names, and a match with either one is enough, whatever its
	// position.
	BMessage archive;
	archive.AddString(B_CLASS_FIELD, "Derived");
	archive.AddString(B_CLASS_FIELD, "Sample");
	EXPECT_TRUE(validate_instantiation(&archive, "Sample"));
	EXPECT_TRUE(validate_instantiation(&archive, "Derived"));
}

TEST(BArchivableTest, InstantiatesThroughTheRegistry)
{
	BMessage archive;
	ASSERT_EQ(Sample(42).Archive(&archive), B_OK);
	std::unique_ptr<BArchivable> object(instantiate_object(&archive));
	// The cast succeeds only if the registry made a real Sample, and the unique_ptr frees it.
	Sample* sample = dynamic_cast<Sample*>(object.get());
	ASSERT_NE(sample, nullptr);
	EXPECT_EQ(sample->fValue, 42);
	EXPECT_EQ(find_instantiation_func("Sample"), &Sample::Instantiate);
	EXPECT_EQ(find_instantiation_func(&archive), &Sample::Instantiate);
}

TEST(BArchivableTest, UnknownOrMissingClassesMakeNothing)
{
	BMessage unknown;
	unknown.AddString(B_CLASS_FIELD, "NoSuchClass");
	// Cleared first, so that the check below sees the value set by this call and not an older one.
	errno = 0;
	EXPECT_EQ(instantiate_object(&unknown), nullptr);
	EXPECT_EQ(errno, B_NAME_NOT_FOUND);

	BMessage empty;
	EXPECT_EQ(instantiate_object(&empty), nullptr);
	EXPECT_EQ(instantiate_object(NULL), nullptr);
	EXPECT_EQ(find_instantiation_func("NoSuchClass"), nullptr);
	EXPECT_EQ(find_instantiation_func((const char*)NULL), nullptr);
}

TEST(BArchivableTest, RegistryKeepsTheFirstFunctionForAName)
{
	// Registering the same pair again counts as success. Another function under a taken name is
	// refused, and the first one stays in place.
	EXPECT_TRUE(register_instantiation_func("Sample", &Sample::Instantiate));
	EXPECT_FALSE(register_instantiation_func("Sample", &BArchivable::Instantiate));
	EXPECT_EQ(find_instantiation_func("Sample"), &Sample::Instantiate);
	EXPECT_FALSE(register_instantiation_func(NULL, &Sample::Instantiate));
	EXPECT_FALSE(register_instantiation_func("Nothing", NULL));
}

}	// namespace
