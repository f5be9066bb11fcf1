/*
 * Reads a node's large or mini icon from its resources and copies it into a bitmap. SetTo keeps a
 * pointer to an initialized node; GetIcon finds a file to read for it, loads the icon resource
 * through BResources and hands the pixels to the bitmap. GetTrackerIcon goes the same way, and its
 * static form first opens the file a ref names.
 */
#include <storage/NodeInfo.h>

#include <cstring>

#include <interface/Bitmap.h>
#include <storage/Entry.h>
#include <storage/File.h>
#include <storage/Resources.h>
#include <support/Errors.h>
#include <support/TypeConstants.h>

namespace {

const char* kLargeIconName = "BEOS:L:STD_ICON";
const char* kMiniIconName = "BEOS:M:STD_ICON";

}	// namespace


BNodeInfo::BNodeInfo()
	:
	fNode(NULL),
	fInitStatus(B_NO_INIT)
{
}


BNodeInfo::BNodeInfo(BNode* node)
	:
	fNode(NULL),
	fInitStatus(B_NO_INIT)
{
	SetTo(node);
}


BNodeInfo::~BNodeInfo()
{
}


status_t BNodeInfo::SetTo(BNode* node)
{
	// Cleared first, so a failed SetTo does not keep the former node.
	fNode = NULL;
	if (node == NULL || node->InitCheck() != B_OK)
		return fInitStatus = B_BAD_VALUE;
	fNode = node;
	return fInitStatus = B_OK;
}


status_t BNodeInfo::InitCheck() const
{
	return fInitStatus;
}


status_t BNodeInfo::GetIcon(BBitmap* icon, icon_size size) const
{
	if (fInitStatus != B_OK)
		return fInitStatus;
	if (icon == NULL || icon->InitCheck() != B_OK || (size != B_LARGE_ICON && size != B_MINI_ICON))
		return B_BAD_VALUE;
	BRect bounds = icon->Bounds();
	// Width() and Height() are one less than the pixel count: bounds from 0 to 31 give 31 + 1 =
	// 32, a large icon.
	if ((int32)bounds.Width() + 1 != size || (int32)bounds.Height() + 1 != size)
		return B_BAD_VALUE;

	// Resources are read from files; the program's own are known by the node alone.
	BFile file;
	const BFile* source = dynamic_cast<const BFile*>(fNode);
	if (source == NULL && BPrivate::is_program_file(fNode)) {
		file.SetTo("/proc/self/exe", B_READ_ONLY);
		source = &file;
	}
	if (source == NULL)
		return B_NAME_NOT_FOUND;

	BResources resources;
	status_t status = resources.SetTo(source);
	// A file that is no resource file simply has no icon; other errors, such as a failed read, are
	// passed on.
	if (status == B_BAD_DATA)
		return B_NAME_NOT_FOUND;
	if (status != B_OK)
		return status;
	type_code type = size == B_LARGE_ICON ? B_LARGE_ICON_TYPE : B_MINI_ICON_TYPE;
	size_t length;
	const void* bits = resources.LoadResource(type,
		size == B_LARGE_ICON ? kLargeIconName : kMiniIconName, &length);
	// One byte a pixel: a large icon must have 32 * 32 = 1024 bytes, a mini icon 16 * 16 = 256.
	if (bits == NULL || length != (size_t)size * size)
		return B_NAME_NOT_FOUND;

	// SetBits takes rows padded to 4 bytes, which both icon widths already are.
	icon->SetBits(bits, (int32)length, 0, B_CMAP8);
	return B_OK;
}


status_t BNodeInfo::GetTrackerIcon(BBitmap* icon, icon_size size) const
{
	return GetIcon(icon, size);
}


status_t BNodeInfo::GetTrackerIcon(const entry_ref* ref, BBitmap* icon, icon_size size)
{
	if (ref == NULL)
		return B_BAD_VALUE;
	BFile file(ref, B_READ_ONLY);
	status_t status = file.InitCheck();
	if (status != B_OK)
		return status;
	// info only points to file, which is declared first and so outlives it.
	BNodeInfo info(&file);
	return info.GetTrackerIcon(icon, size);
}
