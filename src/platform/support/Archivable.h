#ifndef _SUPPORT_ARCHIVABLE_H
#define _SUPPORT_ARCHIVABLE_H

#include <support/SupportDefs.h>

class BMessage;

// The archive field that names the archived object's classes.
#define B_CLASS_FIELD "class"

// An object that can be stored in a message and made again from it.
class BArchivable {
public:
							BArchivable();
							BArchivable(BMessage* from);
	virtual					~BArchivable();

			// Adds the object's class name to the B_CLASS_FIELD field.
	virtual	status_t		Archive(BMessage* into, bool deep = true) const;
	static	BArchivable*	Instantiate(BMessage* from);
};

typedef BArchivable* (*instantiation_func)(BMessage*);

// Makes the object an archive describes, through the function registered for
// the first class name of its B_CLASS_FIELD field that has one; NULL (and
// errno set) when there is none or it fails.
BArchivable* instantiate_object(BMessage* from);

// True when the archive's B_CLASS_FIELD field names className.
bool validate_instantiation(BMessage* from, const char* className);

// The function registered for className, or NULL.
instantiation_func find_instantiation_func(const char* className);
// The function for the first class the archive names that has one, or NULL.
instantiation_func find_instantiation_func(BMessage* archive);

// Registers func as the maker of className's objects (there are no add-on
// images to search); false when the name is taken or an argument is NULL.
bool register_instantiation_func(const char* className, instantiation_func func);

// Registers a class's static Instantiate at start-up; put it in the class's
// .cpp at file scope: B_REGISTER_ARCHIVABLE(DBView);
#define B_REGISTER_ARCHIVABLE(className) \
	[[maybe_unused]] static const bool _kRegistered##className \
		= register_instantiation_func(#className, &className::Instantiate)

#endif
