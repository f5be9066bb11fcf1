/*
 * Turns the text of a resource list into resources and packs them into one block of bytes.
 * ResourceList::Parse runs a ListParser, which draws tokens one by one from its Tokenizer and goes
 * through a resource's type, id, name and data, reading named files on the way. Finished resources
 * and the paths read go straight into the ResourceList's own vectors. A failed step leaves its
 * reason in fError and returns false up the chain, where the line of the last token is put in
 * front.
 */
#include <rescomp/ResourceList.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <app/Message.h>
#include <rescomp/IconText.h>

namespace BPrivate {

namespace {

struct Token {
	enum Kind { kEnd, kWord, kString, kTypeCode, kOpen, kClose };
	Kind				kind;
	std::string			text;
	int32				line;
};


// Splits the list into words, "strings", 'type codes' and braces.
class Tokenizer {
public:
	Tokenizer(const std::string& text) : fText(text), fPosition(0), fLine(1) {}

	// False stands for malformed text; the end of the text is a good token of its own kind. The
	// line is set before anything can fail, so an error can name it.
	bool Next(Token* token, std::string* error)
	{
		_SkipBlanks();
		token->line = fLine;
		token->text.clear();
		if (fPosition >= fText.size()) {
			token->kind = Token::kEnd;
			return true;
		}
		char c = fText[fPosition];
		if (c == '{' || c == '}') {
			token->kind = c == '{' ? Token::kOpen : Token::kClose;
			fPosition++;
			return true;
		}
		if (c == '"')
			return _String(token, error);
		if (c == '\'') {
			// For 'ICON' with its first quote at 0 the second is found at 5, and 5 - 0 - 1 = 4
			// passes. The search stops at the next quote, so a code cannot hold one.
			size_t end = fText.find('\'', fPosition + 1);
			if (end == std::string::npos || end - fPosition - 1 != 4) {
				*error = "a type code is four characters in single quotes";
				return false;
			}
			token->kind = Token::kTypeCode;
			token->text = fText.substr(fPosition + 1, 4);
			fPosition = end + 1;
			return true;
		}
		token->kind = Token::kWord;
		// A word ends where another token could begin, so 0{ gives the word 0 and then a brace.
		while (fPosition < fText.size() && !isspace((unsigned char)fText[fPosition])
			&& strchr("{}\"'#", fText[fPosition]) == NULL)
			token->text += fText[fPosition++];
		return true;
	}

private:
	void _SkipBlanks()
	{
		while (fPosition < fText.size()) {
			char c = fText[fPosition];
			if (c == '\n') {
				fLine++;
				fPosition++;
			} else if (isspace((unsigned char)c)) {
				fPosition++;
			} else if (c == '#') {
				while (fPosition < fText.size() && fText[fPosition] != '\n')
					fPosition++;
			} else
				break;
		}
	}

	bool _String(Token* token, std::string* error)
	{
		token->kind = Token::kString;
		fPosition++;
		while (fPosition < fText.size()) {
			char c = fText[fPosition++];
			if (c == '"')
				return true;
			if (c == '\n') {
				*error = "a string ends at the end of its line";
				return false;
			}
			// Names and texts are read back as C strings, which would end
			// there without a word.
			if (c == '\0') {
				*error = "a string cannot hold a NUL byte";
				return false;
			}
			// The character after a backslash is taken here, so an escaped quote does not end the
			// string.
			if (c == '\\' && fPosition < fText.size()) {
				char escaped = fText[fPosition++];
				switch (escaped) {
					case 'n': c = '\n'; break;
					case 't': c = '\t'; break;
					case '"': c = '"'; break;
					case '\\': c = '\\'; break;
					default:
						*error = std::string("unknown escape \\") + escaped;
						return false;
				}
			}
			token->text += c;
		}
		*error = "a string has no end";
		return false;
	}

	const std::string&	fText;
	size_t				fPosition;
	int32				fLine;
};


bool ReadWholeFile(const std::string& path, std::string* content)
{
	std::ifstream file(path, std::ios::binary);
	if (!file)
		return false;
	std::stringstream buffer;
	buffer << file.rdbuf();
	*content = buffer.str();
	return !file.bad();
}


// Base 0 lets the prefix choose: 16, 0x10 and 020 are the same number. An empty text is refused
// first, because strtoll would stop at its NUL and pass it as 0; 12x is refused because the parse
// stops at x.
bool ParseNumber(const std::string& text, int64 low, int64 high, int64* value)
{
	if (text.empty())
		return false;
	char* end = NULL;
	// strtoll sets errno on overflow but does not clear it on success, so an older error would
	// make a good number fail.
	errno = 0;
	long long parsed = strtoll(text.c_str(), &end, 0);
	if (*end != '\0' || errno != 0 || parsed < low || parsed > high)
		return false;
	*value = parsed;
	return true;
}


// The first character goes into the highest byte, so 'ICON' becomes 0x49434F4E. The text must hold
// four characters, which the Tokenizer checks for a type code.
uint32 TypeCodeOf(const std::string& fourChars)
{
	return ((uint32)(uint8)fourChars[0] << 24) | ((uint32)(uint8)fourChars[1] << 16)
		| ((uint32)(uint8)fourChars[2] << 8) | (uint32)(uint8)fourChars[3];
}


// Lowest byte first, whatever the machine's own order: 0x01020304 is added as 04 03 02 01.
void AppendUInt32(std::vector<uint8>* bytes, uint32 value)
{
	for (int shift = 0; shift < 32; shift += 8)
		bytes->push_back((uint8)(value >> shift));
}


// Reads the resources of one list; each Read step consumes its tokens.
class ListParser {
public:
	// The Tokenizer keeps a reference to the text, so the text must outlive the parser; both
	// vectors stay the caller's.
	ListParser(const std::string& text, const std::string& folder,
		std::vector<ResourceList::Resource>* resources, std::vector<std::string>* inputs)
		: fTokens(text), fFolder(folder), fResources(resources), fInputs(inputs) {}

	bool Parse(std::string* error)
	{
		while (true) {
			Token token;
			if (!_Next(&token))
				break;
			if (token.kind == Token::kEnd)
				return true;
			if (!_Resource(token))
				break;
		}
		*error = "line " + std::to_string(fLine) + ": " + fError;
		return false;
	}

private:
	bool _Next(Token* token)
	{
		bool ok = fTokens.Next(token, &fError);
		fLine = token->line;
		return ok;
	}

	bool _Fail(const std::string& what)
	{
		fError = what;
		return false;
	}

	bool _TypeCode(const Token& token, uint32* type)
	{
		if (token.kind == Token::kTypeCode) {
			*type = TypeCodeOf(token.text);
			return true;
		}
		int64 value;
		if (token.kind == Token::kWord && ParseNumber(token.text, 0, UINT32_MAX, &value)) {
			*type = (uint32)value;
			return true;
		}
		return _Fail("a type code ('ICON') or a number was expected, not " + _Shown(token));
	}

	bool _Resource(const Token& typeToken)
	{
		ResourceList::Resource resource;
		if (!_TypeCode(typeToken, &resource.type))
			return false;
		Token token;
		int64 id;
		if (!_Next(&token))
			return false;
		if (token.kind != Token::kWord || !ParseNumber(token.text, INT32_MIN, INT32_MAX, &id))
			return _Fail("a resource id was expected, not " + _Shown(token));
		resource.id = (int32)id;
		if (!_Next(&token))
			return false;
		if (token.kind != Token::kString)
			return _Fail("a resource name in quotes was expected (\"\" for none), not "
				+ _Shown(token));
		resource.name = token.text;
		// Checked before the data is read, so a repeated pair opens no file. The same id under
		// another type is fine.
		for (const ResourceList::Resource& other : *fResources) {
			if (other.type == resource.type && other.id == resource.id)
				return _Fail("type and id " + std::to_string(id) + " are given twice");
		}
		if (!_Data(&resource.data))
			return false;
		fResources->push_back(std::move(resource));
		return true;
	}

	bool _Data(std::vector<uint8>* data)
	{
		Token kind;
		Token argument;
		if (!_Next(&kind))
			return false;
		if (kind.kind != Token::kWord)
			return _Fail("a data kind was expected, not " + _Shown(kind));
		// A message reads its own tokens, a code and then braces, so it must branch off before the
		// single argument of the other kinds is taken.
		if (kind.text == "message")
			return _Message(data);
		if (!_Next(&argument))
			return false;

		if (kind.text == "string") {
			if (argument.kind != Token::kString)
				return _Fail("string takes a text in quotes");
			data->assign(argument.text.begin(), argument.text.end());
			data->push_back('\0');
			return true;
		}
		if (kind.text == "int32") {
			int64 value;
			// The range spans signed and unsigned 32-bit values: -1 and 0xFFFFFFFF both pass and
			// both give FF FF FF FF.
			if (argument.kind != Token::kWord
				|| !ParseNumber(argument.text, INT32_MIN, UINT32_MAX, &value))
				return _Fail("int32 takes a 32-bit number");
			AppendUInt32(data, (uint32)value);
			return true;
		}
		if (kind.text != "icon" && kind.text != "file" && kind.text != "text")
			return _Fail("unknown data kind " + kind.text
				+ " (icon, file, text, string, int32, message)");
		if (argument.kind != Token::kString)
			return _Fail(kind.text + " takes a file name in quotes");

		std::string path = argument.text[0] == '/' ? argument.text
			: fFolder + "/" + argument.text;
		std::string content;
		if (!ReadWholeFile(path, &content))
			return _Fail("cannot read " + path);
		// Noted as soon as it is read, before an icon is compiled. A file named by two resources
		// is noted twice.
		fInputs->push_back(path);
		if (kind.text == "icon") {
			int32 width;
			int32 height;
			std::string iconError;
			if (!IconText::Compile(content, data, &width, &height, &iconError))
				return _Fail(path + ", " + iconError);
			return true;
		}
		data->assign(content.begin(), content.end());
		if (kind.text == "text")
			data->push_back('\0');
		return true;
	}

	bool _Message(std::vector<uint8>* data)
	{
		Token token;
		uint32 what;
		if (!_Next(&token) || !_TypeCode(token, &what))
			return false;
		BMessage message(what);
		if (!_Next(&token))
			return false;
		if (token.kind != Token::kOpen)
			return _Fail("a message's fields stand in braces");
		// If the list ends inside the braces, the name is an end token, which is no string and so
		// fails instead of looping.
		while (true) {
			Token name;
			Token type;
			Token value;
			if (!_Next(&name))
				return false;
			if (name.kind == Token::kClose)
				break;
			if (name.kind != Token::kString)
				return _Fail("a field name in quotes or } was expected, not " + _Shown(name));
			if (!_Next(&type) || !_Next(&value))
				return false;
			if (!_Field(&message, name.text, type, value))
				return false;
		}
		ssize_t size = message.FlattenedSize();
		data->resize((size_t)size);
		if (message.Flatten((char*)data->data(), size) != B_OK)
			return _Fail("the message cannot be flattened");
		return true;
	}

	bool _Field(BMessage* message, const std::string& name, const Token& type,
		const Token& value)
	{
		// The status starts as a failure, so an unknown type, a value that does not fit and a
		// failed Add call end in the same error. An int32 field stops at INT32_MAX, so 0xFFFFFFFF
		// is refused here though the int32 data kind takes it.
		status_t status = B_BAD_VALUE;
		int64 number;
		if (type.text == "string" && value.kind == Token::kString)
			status = message->AddString(name.c_str(), value.text.c_str());
		else if (type.text == "int32" && value.kind == Token::kWord
			&& ParseNumber(value.text, INT32_MIN, INT32_MAX, &number))
			status = message->AddInt32(name.c_str(), (int32)number);
		else if (type.text == "bool" && (value.text == "true" || value.text == "false"))
			status = message->AddBool(name.c_str(), value.text == "true");
		else if (type.text == "float" && value.kind == Token::kWord) {
			char* end = NULL;
			float parsed = strtof(value.text.c_str(), &end);
			if (!value.text.empty() && *end == '\0')
				status = message->AddFloat(name.c_str(), parsed);
		}
		if (status != B_OK)
			return _Fail("field \"" + name + "\": a string, int32, bool or float and its "
				"value were expected");
		return true;
	}

	static std::string _Shown(const Token& token)
	{
		switch (token.kind) {
			case Token::kEnd: return "the end of the list";
			case Token::kOpen: return "{";
			case Token::kClose: return "}";
			case Token::kString: return "\"" + token.text + "\"";
			case Token::kTypeCode: return "'" + token.text + "'";
			case Token::kWord: return token.text;
		}
		return std::string();
	}

	Tokenizer			fTokens;
	std::string			fFolder;
	std::vector<ResourceList::Resource>* fResources;
	std::vector<std::string>* fInputs;
	std::string			fError;
	int32				fLine = 1;
};

}	// namespace


bool ResourceList::Parse(const std::string& text, const std::string& folder,
	std::string* error)
{
	fResources.clear();
	fInputs.clear();
	ListParser parser(text, folder, &fResources, &fInputs);
	if (parser.Parse(error))
		return true;
	// The resources read before the error are dropped, while fInputs keeps the files read so far.
	fResources.clear();
	return false;
}


// Twelve bytes come first: the letters, the number 1 and the count. Each resource adds four 32-bit
// numbers, then its name and data with no NUL or padding between, so a reader needs the two sizes.
// A lone resource named x with 4 bytes of data makes 12 + 16 + 1 + 4 = 33 bytes.
std::vector<uint8> ResourceList::Pack() const
{
	std::vector<uint8> bytes = { 'V', 'R', 'E', 'S' };
	AppendUInt32(&bytes, 1);
	AppendUInt32(&bytes, (uint32)fResources.size());
	for (const Resource& resource : fResources) {
		AppendUInt32(&bytes, resource.type);
		AppendUInt32(&bytes, (uint32)resource.id);
		AppendUInt32(&bytes, (uint32)resource.name.size());
		AppendUInt32(&bytes, (uint32)resource.data.size());
		bytes.insert(bytes.end(), resource.name.begin(), resource.name.end());
		bytes.insert(bytes.end(), resource.data.begin(), resource.data.end());
	}
	return bytes;
}

}	// namespace BPrivate
