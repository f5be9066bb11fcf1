#ifndef _INTERFACE_COVERAGE_BLEND_H
#define _INTERFACE_COVERAGE_BLEND_H

// Private to the interface kit: a row of text coverage laid over pixels.

#include <support/SupportDefs.h>

namespace BPrivate {

// Lays count pixels (0xAARRGGBB) towards color, each by its coverage byte w,
// every channel (d * (255 - w) + s * w + 127) / 255, and gives the covered
// ones opaque's bits too; a pixel of no coverage stays as it is. Whether a
// pixel had coverage.
typedef bool (*CoverageBlend)(uint32* pixels, const uint8* coverage, int count, uint32 color,
	uint32 opaque);

#if defined(__SSE2__)
// Four pixels a step, as every x86-64 processor runs it.
bool BlendCoverageFour(uint32* pixels, const uint8* coverage, int count, uint32 color,
	uint32 opaque);
// Eight pixels a step, only for a processor with AVX2.
bool BlendCoverageEight(uint32* pixels, const uint8* coverage, int count, uint32 color,
	uint32 opaque);
#endif

// The form this processor runs fastest, the same bytes as the others.
CoverageBlend FastestCoverageBlend();

}	// namespace BPrivate

#endif
