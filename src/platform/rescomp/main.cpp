// vp_rescomp LIST OUTPUT.cpp DEPFILE
// Compiles a resource list into a source file that hands the packed
// resources to the storage kit at start-up, and writes the files it read as
// a depfile, so the build runs it again when an icon or text changes.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <rescomp/ResourceList.h>

namespace {

std::string SourceFor(const std::vector<uint8>& bytes)
{
	std::ostringstream source;
	source << "// Made by vp_rescomp from a resource list; do not edit.\n"
		"#include <storage/Resources.h>\n\n"
		"namespace {\n\n"
		"const unsigned char kResources[] = {";
	for (size_t index = 0; index < bytes.size(); index++) {
		if (index % 16 == 0)
			source << "\n\t";
		source << (unsigned)bytes[index] << ",";
	}
	source << "\n};\n\n"
		"[[maybe_unused]] const bool kRegistered\n"
		"\t= BPrivate::register_program_resources(kResources, sizeof(kResources));\n\n"
		"}\n";
	return source.str();
}


std::string Escaped(const std::string& path)
{
	std::string escaped;
	for (char c : path) {
		if (c == ' ' || c == '#' || c == '$')
			escaped += '\\';
		escaped += c;
	}
	return escaped;
}


bool WriteFile(const std::string& path, const std::string& content)
{
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	file << content;
	return bool(file);
}

}	// namespace


int main(int argc, char** argv)
{
	if (argc != 4) {
		fprintf(stderr, "usage: %s LIST OUTPUT.cpp DEPFILE\n", argv[0]);
		return 2;
	}
	std::string listPath = argv[1];
	std::ifstream listFile(listPath, std::ios::binary);
	if (!listFile) {
		fprintf(stderr, "%s: cannot read the list\n", listPath.c_str());
		return 1;
	}
	std::stringstream text;
	text << listFile.rdbuf();

	size_t slash = listPath.rfind('/');
	std::string folder = slash == std::string::npos ? "." : listPath.substr(0, slash);
	BPrivate::ResourceList list;
	std::string error;
	if (!list.Parse(text.str(), folder, &error)) {
		fprintf(stderr, "%s: %s\n", listPath.c_str(), error.c_str());
		return 1;
	}

	if (!WriteFile(argv[2], SourceFor(list.Pack()))) {
		fprintf(stderr, "%s: cannot write\n", argv[2]);
		return 1;
	}
	std::string depfile = Escaped(argv[2]) + ":";
	depfile += " " + Escaped(listPath);
	for (const std::string& input : list.Inputs())
		depfile += " " + Escaped(input);
	depfile += "\n";
	if (!WriteFile(argv[3], depfile)) {
		fprintf(stderr, "%s: cannot write\n", argv[3]);
		return 1;
	}
	return 0;
}
