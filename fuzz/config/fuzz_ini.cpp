// Random files and random operation sequences for ZINIFile, and the strings
// file's index checked against the cursor walk on the same files.
#include <config/StringsFile.h>
#include <config/ZINIFile.h>
#include <FuzzFiles.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

using fuzz_files::Check;
using fuzz_files::MakeScratchFile;
using fuzz_files::WriteFile;

namespace {

// Splits each input into a file text, up to four section and key pairs, and a run of operations.
// The text goes to a scratch file that both readers open, and the pairs are looked up in both
// before the operations start. One ZINIFile serves the whole run, so the cursor, the edits and the
// two marks left by one operation are what the next one meets. Operations without a Check need
// only return.
const size_t kMaxTextLength = 8192;
const size_t kMaxArgumentLength = 48;
const int kMaxOperations = 64;


const std::string&
ScratchPath()
{
	// Made on the first call and kept, so later inputs reuse the one path.
	static const std::string sPath = MakeScratchFile("fuzz_ini");
	return sPath;
}


std::string
Trimmed(std::string text)
{
	// Only spaces go, not tabs: " [a] " has start 1 and end 3, so three characters from 1 give
	// "[a]".
	size_t start = text.find_first_not_of(' ');
	if (start == std::string::npos)
		return "";
	size_t end = text.find_last_not_of(' ');
	return text.substr(start, end - start + 1);
}


bool
IsOneLine(const std::string& text)
{
	return text.find_first_of("\r\n") == std::string::npos;
}

}	// namespace


extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	FuzzedDataProvider input(data, size);
	std::string text = input.ConsumeRandomLengthString(kMaxTextLength);
	WriteFile(ScratchPath(), text.data(), text.size());

	ZINIFile ini(ScratchPath().c_str(), B_READ_ONLY);

	// Before any edit the index and the walk read the same text.
	{
		StringsFile strings(ScratchPath().c_str());
		for (int i = 0; i < 4 && input.remaining_bytes() > 0; i++) {
			std::string section = input.ConsumeRandomLengthString(kMaxArgumentLength);
			std::string key = input.ConsumeRandomLengthString(kMaxArgumentLength);
			Check(strings.GetString(section.c_str(), key.c_str())
				== ini.GetString(section.c_str(), key.c_str()));
		}
	}

	for (int i = 0; i < kMaxOperations && input.remaining_bytes() > 0; i++) {
		int operation = input.ConsumeIntegralInRange(0, 22);
		// As a C string the argument ends at its first NUL.
		std::string argument = input.ConsumeRandomLengthString(kMaxArgumentLength).c_str();
		std::string other = input.ConsumeRandomLengthString(kMaxArgumentLength).c_str();
		const char* a = argument.c_str();
		const char* b = other.c_str();

		switch (operation) {
			case 0:
				ini.ReadLine();
				break;
			case 1:
				ini.WriteLine(a);
				break;
			case 2:
				ini.DeleteLine();
				break;
			case 3:
				ini.ReplaceLine(a);
				// Text with a line break could read back as its first part only. The check also
				// needs the cursor to stay on the replaced line.
				if (IsOneLine(argument))
					Check(ini.ReadLine() == a);
				break;
			case 4:
				// The line may have spaces around the header, but an argument with outer spaces
				// must not be found.
				if (ini.GotoSection(a))
					Check(Trimmed(ini.ReadLine().String()) == argument);
				break;
			case 5:
				if (ini.GotoKey(a))
					Check(ini.Key(ini.ReadLine().String()) == a);
				break;
			case 6:
				Check(ini.GotoEndOfSection());
				break;
			case 7:
				ini.GetString(a);
				break;
			case 8:
				ini.GetString(a, b);
				break;
			case 9:
				ini.GetBool(a, b);
				break;
			case 10:
				ini.GetInt(a, b);
				break;
			case 11:
				ini.GetDouble(a, b);
				ini.GetFloat(b);
				break;
			case 12:
				ini.Key(a);
				ini.Value(a);
				ini.Comment(a);
				break;
			case 13:
				ini.SetKeyValue(a, b, a);
				break;
			case 14:
				ini.SetKeyValue(b, a, b, a);
				break;
			case 15:
				ini.DeleteKey(a);
				break;
			case 16:
				ini.DeleteKey(a, b);
				break;
			case 17:
				ini.DeleteSection(a);
				break;
			case 18:
				// Takes any char, even NUL, and stays set for later operations, which is why case
				// 22 looks at both marks.
				ini.SetAssignment(input.ConsumeIntegral<char>());
				break;
			case 19:
				ini.SetCommentMark(input.ConsumeIntegral<char>());
				break;
			case 20:
				ini.IsEOF();
				break;
			case 21:
				ini.GetBool(a);
				ini.GetInt(b);
				ini.GetDouble(a);
				break;
			case 22:
			{
				// Unless the header itself holds the key, the edited line is
				// the first with the key behind the header.
				bool plainGrammar = ini.GetAssignment() == '=' && ini.GetCommentMark() == '#';
				bool headerHoldsKey = ini.Key(a) == b;
				// SetKeyValue stands first so that the edit happens whatever the flags say; they
				// only decide whether its result is checked.
				if (ini.SetKeyValue(a, b, "v") && plainGrammar && !headerHoldsKey) {
					Check(ini.GotoSection(a));
					Check(ini.GetString(b) == "v");
				}
				break;
			}
		}
	}

	ini.GotoSection("\n");
	// ReadLine must keep moving towards the end, or the input hangs here.
	while (!ini.IsEOF())
		ini.ReadLine();
	return 0;
}
