/*
 * Keeps a process-wide table from class names to functions that rebuild objects, and uses it to
 * turn an archive message back into an object. Archive writes the object's run-time class name
 * into the message; instantiate_object reads the names back, looks each up in the table and calls
 * the first function found. The two sides meet only if the name ClassName derives equals the one
 * given at registration. A mutex guards every access to the table.
 */
#include <support/Archivable.h>

#include <app/Message.h>

#include <cxxabi.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <typeinfo>

namespace {

struct Registry {
	std::mutex lock;
	std::map<std::string, instantiation_func> functions;
};

// Made on first use, so that registrations from static objects of other
// files find it ready whatever their order.
Registry& TheRegistry()
{
	static Registry registry;
	return registry;
}

std::string ClassName(const std::type_info& type)
{
	// The demangled name comes from malloc, so it is copied into a string and released with free,
	// not delete.
	int status = 0;
	char* name = abi::__cxa_demangle(type.name(), NULL, NULL, &status);
	if (status != 0 || name == NULL)
		return type.name();
	std::string result(name);
	free(name);
	// A class in an anonymous namespace is known by its own name.
	const std::string kAnonymous = "(anonymous namespace)::";
	// "(anonymous namespace)::View" becomes "View", the form B_REGISTER_ARCHIVABLE(View)
	// registers. The loop also removes the marker where it occurs further in, as in template
	// arguments.
	for (size_t found; (found = result.find(kAnonymous)) != std::string::npos;)
		result.erase(found, kAnonymous.size());
	return result;
}

}	// namespace


BArchivable::BArchivable()
{
}


BArchivable::BArchivable(BMessage* from)
{
}


BArchivable::~BArchivable()
{
}


status_t
BArchivable::Archive(BMessage* into, bool deep) const
{
	if (into == NULL)
		return B_BAD_VALUE;
	// typeid on a polymorphic object gives its most derived class, so a subclass that calls this
	// inherited method still stores its own name.
	return into->AddString(B_CLASS_FIELD, ClassName(typeid(*this)).c_str());
}


BArchivable*
BArchivable::Instantiate(BMessage* from)
{
	// A plain BArchivable holds nothing worth making again.
	errno = B_BAD_VALUE;
	return NULL;
}


bool
register_instantiation_func(const char* className, instantiation_func func)
{
	if (className == NULL || className[0] == '\0' || func == NULL)
		return false;
	Registry& registry = TheRegistry();
	std::lock_guard<std::mutex> guard(registry.lock);
	// emplace leaves an existing entry alone: registering the same pair twice succeeds, while a
	// different function for a taken name is refused and the first one stays.
	auto [entry, added] = registry.functions.emplace(className, func);
	return added || entry->second == func;
}


instantiation_func
find_instantiation_func(const char* className)
{
	if (className == NULL)
		return NULL;
	Registry& registry = TheRegistry();
	std::lock_guard<std::mutex> guard(registry.lock);
	auto found = registry.functions.find(className);
	return found != registry.functions.end() ? found->second : NULL;
}


instantiation_func
find_instantiation_func(BMessage* archive)
{
	if (archive == NULL)
		return NULL;
	const char* name;
	for (int32 index = 0; archive->FindString(B_CLASS_FIELD, index, &name) == B_OK; index++) {
		// The lookup by name takes the registry lock itself. The lock isn't recursive, so this
		// loop must not hold it.
		instantiation_func func = find_instantiation_func(name);
		if (func != NULL)
			return func;
	}
	return NULL;
}


bool
validate_instantiation(BMessage* from, const char* className)
{
	if (from == NULL || className == NULL) {
		errno = B_BAD_VALUE;
		return false;
	}
	const char* name;
	for (int32 index = 0; from->FindString(B_CLASS_FIELD, index, &name) == B_OK; index++) {
		if (strcmp(name, className) == 0)
			return true;
	}
	errno = B_MISMATCHED_VALUES;
	return false;
}


BArchivable*
instantiate_object(BMessage* from)
{
	if (from == NULL) {
		errno = B_BAD_VALUE;
		return NULL;
	}
	instantiation_func func = find_instantiation_func(from);
	if (func == NULL) {
		errno = B_NAME_NOT_FOUND;
		return NULL;
	}
	// The lock is already released here, so func may itself instantiate nested archives or
	// register classes.
	return func(from);
}
