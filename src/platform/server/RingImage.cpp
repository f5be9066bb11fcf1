#include <server/RingImage.h>

#include <server/PixelChanges.h>

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace BPrivate {

struct RingImage::Memory {
	uchar*			base = nullptr;	// the ring, then the same ring again
	int				file = -1;		// the ring's pages, kept for readers outside
	uint64_t		id = 0;
	qsizetype		stride = 0;
	int				rows = 0;

	~Memory()
	{
		munmap(base, 2 * (size_t)stride * rows);
		close(file);
	}
};

namespace {

// Rows start on cache lines, and few rows make the ring a whole number of pages.
const qsizetype kStrideUnit = 256;

// Past about half the height a move costs more than MovePixels anyway.
int SpareRowsFor(int height)
{
	return height / 2 + 1;
}

std::atomic<uint64_t> sLastRing{ 0 };

// The pages of one ring mapped twice, the second right after the first;
// *file is then their file.
uchar* MapTwice(size_t bytes, int* file)
{
	int fd = memfd_create("window pixels", MFD_CLOEXEC);
	if (fd < 0)
		return nullptr;
	void* base = MAP_FAILED;
	if (ftruncate(fd, (off_t)bytes) == 0)
		base = mmap(nullptr, 2 * bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
	bool mapped = base != MAP_FAILED
		&& mmap(base, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd, 0) != MAP_FAILED
		&& mmap((uchar*)base + bytes, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED,
			fd, 0) != MAP_FAILED;
	if (!mapped) {
		close(fd);
		if (base != MAP_FAILED)
			munmap(base, 2 * bytes);
		return nullptr;
	}
	*file = fd;
	return (uchar*)base;
}

}	// namespace

void RingImage::_Release(void* holder)
{
	delete static_cast<std::shared_ptr<Memory>*>(holder);
}

QImage RingImage::New(QSize size, QRgb fill)
{
	fMemory.reset();
	fSize = size;
	fStart = 0;
	if (!size.isEmpty()) {
		const qsizetype page = sysconf(_SC_PAGESIZE);
		const qsizetype stride = ((qsizetype)size.width() * 4 + kStrideUnit - 1)
			/ kStrideUnit * kStrideUnit;
		const qsizetype unit = page / std::gcd(stride, page);
		const qsizetype rows = (size.height() + SpareRowsFor(size.height()) + unit - 1)
			/ unit * unit;
		int file = -1;
		uchar* base = MapTwice((size_t)(stride * rows), &file);
		if (base != nullptr) {
			fMemory = std::make_shared<Memory>();
			fMemory->base = base;
			fMemory->file = file;
			fMemory->id = ++sLastRing;
			fMemory->stride = stride;
			fMemory->rows = (int)rows;
		}
	}
	QImage image = fMemory != nullptr ? _ImageAt(0) : QImage();
	if (image.isNull()) {
		fMemory.reset();
		image = QImage(size, QImage::Format_RGB32);
	}
	image.fill(fill);
	return image;
}

void RingImage::Move(QImage* image, QRect area, QPoint offset)
{
	const int rows = std::abs(offset.y());
	if (!_Holds(*image) || offset.x() != 0 || rows == 0 || rows >= area.height()
		|| !image->rect().contains(area) || rows > fMemory->rows - fSize.height()) {
		MovePixels(image, area, offset);
		return;
	}
	const bool up = offset.y() < 0;
	// The rows of the area that take the pixels of another; the rest of the
	// image, and the columns beside them, stay as they are.
	const int movedTop = up ? area.top() : area.top() + rows;
	const int movedBottom = up ? area.bottom() - rows : area.bottom();
	const qsizetype moved = movedBottom - movedTop + 1;
	const qsizetype width = fSize.width();
	const qsizetype kept = (fSize.height() - moved) * width + moved * (width - area.width());
	if (kept >= moved * area.width()) {
		MovePixels(image, area, offset);
		return;
	}

	const int start = (fStart + (up ? rows : fMemory->rows - rows)) % fMemory->rows;
	const qsizetype stride = fMemory->stride;
	const uchar* from = fMemory->base + fStart * stride;
	uchar* to = fMemory->base + start * stride;
	const size_t rowBytes = (size_t)width * 4;
	const size_t leftBytes = (size_t)area.left() * 4;
	const size_t rightAt = (size_t)(area.right() + 1) * 4;
	const size_t rightBytes = rowBytes - rightAt;
	// Each copy lands |offset.y()| rows away from its source in the ring,
	// on the source of a row whose copy, in this order, was made already.
	const int step = up ? -1 : 1;
	for (int y = up ? fSize.height() - 1 : 0; y >= 0 && y < fSize.height(); y += step) {
		const uchar* source = from + y * stride;
		uchar* target = to + y * stride;
		if (y < movedTop || y > movedBottom) {
			std::memcpy(target, source, rowBytes);
			continue;
		}
		std::memcpy(target, source, leftBytes);
		std::memcpy(target + rightAt, source + rightAt, rightBytes);
	}
	fStart = start;
	*image = _ImageAt(start);
}

RingPlace RingImage::PlaceOf(const QImage& image) const
{
	RingPlace place;
	if (fMemory == nullptr || image.size() != fSize || image.bytesPerLine() != fMemory->stride
		|| image.constBits() != fMemory->base + fStart * fMemory->stride) {
		return place;
	}
	place.file = fMemory->file;
	place.ring = fMemory->id;
	place.stride = fMemory->stride;
	place.rows = fMemory->rows;
	place.start = fStart;
	return place;
}

bool RingImage::_Holds(const QImage& image) const
{
	return fMemory != nullptr && image.size() == fSize && image.bytesPerLine() == fMemory->stride
		&& image.constBits() == fMemory->base + fStart * fMemory->stride && image.isDetached();
}

// Each image keeps the memory mapped until the last copy of it is gone.
QImage RingImage::_ImageAt(int row) const
{
	auto* holder = new std::shared_ptr<Memory>(fMemory);
	QImage image(fMemory->base + row * fMemory->stride, fSize.width(), fSize.height(),
		fMemory->stride, QImage::Format_RGB32, _Release, holder);
	// An image Qt refuses never calls its cleanup.
	if (image.isNull())
		delete holder;
	return image;
}

}	// namespace BPrivate
