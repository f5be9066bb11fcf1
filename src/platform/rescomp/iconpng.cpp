// vp_iconpng ICON SIZE OUTPUT.png
// Draws a text pixel map (rescomp/IconText.h) as a PNG of SIZE x SIZE,
// each pixel of the map a square of SIZE / width pixels, so the desktop's
// icon theme gets the program's own icon at every size it asks for.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QImage>

#include <rescomp/IconText.h>

using BPrivate::IconText;


int main(int argc, char** argv)
{
	if (argc != 4) {
		fprintf(stderr, "usage: %s ICON SIZE OUTPUT.png\n", argv[0]);
		return 2;
	}
	std::ifstream file(argv[1], std::ios::binary);
	std::stringstream text;
	text << file.rdbuf();
	std::vector<uint8> bits;
	int32 width = 0;
	int32 height = 0;
	std::string error;
	if (!file || !IconText::Compile(text.str(), &bits, &width, &height, &error)) {
		fprintf(stderr, "%s: %s\n", argv[1], error.empty() ? "cannot be read" : error.c_str());
		return 1;
	}
	int size = atoi(argv[2]);
	if (width != height || size < width || size % width != 0) {
		fprintf(stderr, "%s: a %dx%d icon cannot be drawn at %s\n", argv[1], (int)width,
			(int)height, argv[2]);
		return 1;
	}

	int scale = size / width;
	int32 rowBytes = (width + 3) & ~3;
	QImage image(size, size, QImage::Format_ARGB32);
	for (int y = 0; y < size; y++) {
		for (int x = 0; x < size; x++) {
			uint8 index = bits[(y / scale) * rowBytes + x / scale];
			uint8 red = 0, green = 0, blue = 0;
			if (index != 255)
				IconText::IndexColor(index, &red, &green, &blue);
			image.setPixel(x, y, index == 255 ? 0 : qRgba(red, green, blue, 255));
		}
	}
	if (!image.save(argv[3], "PNG")) {
		fprintf(stderr, "%s: cannot be written\n", argv[3]);
		return 1;
	}
	return 0;
}
