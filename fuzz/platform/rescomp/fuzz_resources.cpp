// The resource list and the packed resources, from any bytes. As a list:
// what parses must pack into data that BResources reads back to the very
// resources listed. As a resource file: BResources takes it whole or
// refuses it, and everything it takes is readable within its bounds.
#include <rescomp/ResourceList.h>
#include <storage/File.h>
#include <storage/Resources.h>
#include <FuzzFiles.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using fuzz_files::Check;
using fuzz_files::WriteFile;

namespace {

// A folder with one small file of each kind a list may name.
const std::string&
Folder()
{
	static const std::string sFolder = [] {
		std::string folder = (std::filesystem::temp_directory_path()
			/ "fuzz_resources-XXXXXX").string();
		Check(mkdtemp(folder.data()) != NULL);
		FILE* blob = fopen((folder + "/blob.bin").c_str(), "wb");
		Check(blob != NULL);
		fputs("\x01\x02 blob", blob);
		fclose(blob);
		FILE* icon = fopen((folder + "/small.icon").c_str(), "wb");
		Check(icon != NULL);
		fputs(". none\nk #000000\npixels\n.k\nk.\n", icon);
		fclose(icon);
		return folder;
	}();
	return sFolder;
}


BResources*
Read(const std::string& path)
{
	BFile file(path.c_str(), B_READ_ONLY);
	Check(file.InitCheck() == B_OK);
	return new BResources(&file);
}


// Everything a taken resource file holds reads within its bounds.
void
ReadEverything(BResources& resources)
{
	type_code type;
	int32 id;
	const char* name;
	size_t length;
	for (int32 index = 0; resources.GetResourceInfo(index, &type, &id, &name, &length);
			index++) {
		size_t size = 0;
		const void* data = resources.LoadResource(type, id, &size);
		Check(data != NULL || length == 0);
		if (data != NULL && size > 0) {
			std::vector<char> copy(size);
			memcpy(copy.data(), data, size);
		}
		Check(resources.HasResource(type, id) && resources.HasResource(type, name));
		char part[8];
		Check(resources.ReadResource(type, id, part, off_t(length / 2), sizeof(part))
			== ssize_t(std::min(sizeof(part), length - length / 2)));
	}
}

}	// namespace


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::string scratch = Folder() + "/scratch.rsrc";

	// The bytes as a packed resource file.
	WriteFile(scratch, data, size);
	{
		std::unique_ptr<BResources> resources(Read(scratch));
		if (resources->InitCheck() == B_OK)
			ReadEverything(*resources);
	}

	// The bytes as a resource list.
	BPrivate::ResourceList list;
	std::string error;
	std::string text(reinterpret_cast<const char*>(data), size);
	if (!list.Parse(text, Folder(), &error)) {
		Check(!error.empty());
		return 0;
	}
	std::vector<uint8> packed = list.Pack();
	WriteFile(scratch, packed.data(), packed.size());
	std::unique_ptr<BResources> resources(Read(scratch));
	Check(resources->InitCheck() == B_OK);
	for (const BPrivate::ResourceList::Resource& resource : list.Resources()) {
		size_t loadedSize = 0;
		const void* loaded = resources->LoadResource(resource.type, resource.id, &loadedSize);
		Check(loadedSize == resource.data.size());
		Check(resource.data.empty()
			|| memcmp(loaded, resource.data.data(), resource.data.size()) == 0);
		const char* name = NULL;
		size_t length = 0;
		Check(resources->GetResourceInfo(resource.type, resource.id, &name, &length));
		Check(name == resource.name && length == resource.data.size());
	}
	ReadEverything(*resources);
	return 0;
}
