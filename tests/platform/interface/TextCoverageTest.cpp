// A tabled text's coverage put together from glyph masks, against Qt's
// painter drawing the same glyph run, byte for byte.

#include <interface/Font.h>
#include <interface/FontData.h>
#include <interface/TextCoverage.h>
#include <interface/Region.h>
#include <server/TestInterface.h>

#include "fixture/WindowTest.h"

#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace BPrivate;
using namespace testing_window;

namespace {

struct FontCase {
	const char*	family;
	const char*	style;
	float		size;
	uint32		flags;
};

// The kit's fonts (plain, bold, fixed), the sizes around them, and one
// drawn without smoothing.
const FontCase kFonts[] = {
	{ "DejaVu Sans", "Book", 10, 0 },
	{ "DejaVu Sans", "Bold", 12, 0 },
	{ "DejaVu Sans Mono", "Book", 12, 0 },
	{ "DejaVu Sans", "Book", 9, 0 },
	{ "DejaVu Sans", "Book", 13, 0 },
	{ "DejaVu Sans", "Bold", 10, 0 },
	{ "DejaVu Sans", "Bold", 15, 0 },
	{ "DejaVu Sans", "Book", 11, B_DISABLE_ANTIALIASING },
};

const QChar kEllipsis(kEllipsisCode);

QChar TabledCharacter(int index)
{
	return index == kTabled - 1 ? kEllipsis : QChar(' ' + index);
}

// Where text's ink may lie with its pen at (0, 0), as the canvas asks for.
QRect InkBox(const QtFont& font, const QString& text)
{
	return QRect(QPoint(-font.inkLeft, -font.inkAbove),
		QPoint((int)std::ceil(font.TabledWidth(text)) + font.inkRight, font.inkBelow));
}

// Qt's painter drawing text's glyph run with its pen at pen, an opaque
// black pen on transparent pixels of box: the alpha of each pixel.
QImage PainterCoverage(const QtFont& font, const QString& text, QPoint pen, const QRect& box)
{
	QList<quint32> glyphs;
	QList<QPointF> positions;
	font.PlaceTabled(text, [&](int index, float x) {
		glyphs.append(font.glyphs[index]);
		positions.append(QPointF(x, 0));
	});
	QImage drawn(box.size(), QImage::Format_ARGB32_Premultiplied);
	drawn.fill(Qt::transparent);
	QPainter painter(&drawn);
	painter.setPen(QColor(0, 0, 0, 255));
	QGlyphRun run;
	run.setRawFont(font.raw);
	run.setGlyphIndexes(glyphs);
	run.setPositions(positions);
	painter.drawGlyphRun(pen - box.topLeft(), run);
	painter.end();
	return drawn;
}

// Empty when both give the same bytes, else where they first differ.
std::string Difference(const QtFont& font, const QString& text, QPoint pen, const QRect& box)
{
	TextCoverage composed;
	if (!ComposeTabledText(font, text, pen, box, &composed))
		return "not tabled";
	if (!composed.ink.isEmpty() && !box.contains(composed.ink))
		return "ink outside the box";
	QImage expected = PainterCoverage(font, text, pen, box);
	for (int y = box.top(); y <= box.bottom(); y++) {
		for (int x = box.left(); x <= box.right(); x++) {
			int want = qAlpha(expected.pixel(x - box.left(), y - box.top()));
			int got = composed.ink.contains(x, y)
				? composed.bytes[(size_t)(y - composed.ink.top()) * composed.stride
					+ (x - composed.ink.left())]
				: 0;
			if (got != want) {
				return "(" + std::to_string(x - pen.x()) + ", " + std::to_string(y - pen.y())
					+ ") from the pen: " + std::to_string(got) + " instead of "
					+ std::to_string(want);
			}
		}
	}
	return "";
}

struct TextCase {
	QString	text;
	QPoint	pen;
	QRect	box;
};

// Texts for font: every pair of tabled characters; every character after
// a run of others that brings its pen to each 64th of a pixel; random
// texts, some cut to a box that takes part of their ink only.
std::vector<TextCase> TextsFor(const QtFont& font)
{
	std::vector<TextCase> texts;
	const QPoint pen(3, 20);
	// Pairs drawn as one glyph (ligatures) are laid out, not tabled.
	auto add = [&](const QString& text) {
		if (font.TabledWidth(text) < 0)
			return false;
		texts.push_back(TextCase{ text, pen, InkBox(font, text).translated(pen) });
		return true;
	};
	for (int first = 0; first < kTabled; first++) {
		for (int second = 0; second < kTabled; second++)
			add(QString(TabledCharacter(first)) + TabledCharacter(second));
	}

	std::mt19937 random(17);
	auto randomText = [&](int length) {
		QString text;
		for (int i = 0; i < length; i++)
			text += TabledCharacter((int)(random() % kTabled));
		return text;
	};
	std::vector<QString> leadIns(QtFont::kFractions);
	int found = 0;
	for (int tries = 0; tries < 100000 && found < QtFont::kFractions; tries++) {
		QString leadIn = randomText(1 + (int)(random() % 12));
		float width = font.TabledWidth(leadIn);
		if (width < 0)
			continue;
		int fraction = (int)std::lround(width * QtFont::kFractions) % QtFont::kFractions;
		if (leadIns[fraction].isEmpty()) {
			leadIns[fraction] = leadIn;
			found++;
		}
	}
	// Some fonts' advances bring only a few of the fractions.
	for (const QString& leadIn : leadIns) {
		if (leadIn.isEmpty())
			continue;
		for (int index = 0; index < kTabled; index++)
			add(leadIn + TabledCharacter(index) + leadIn);
	}

	for (int i = 0; i < 400; i++) {
		QString text = randomText(1 + (int)(random() % 80));
		if (i % 4 == 0)
			text += kEllipsis;
		if (!add(text))
			continue;
		// Cut on each side by a clip, and seen from a pen far left of the
		// box's own pixels.
		QRect ink = InkBox(font, text).translated(pen);
		QRect cut = ink.adjusted((int)(random() % 40), (int)(random() % 8),
			-(int)(random() % 40), -(int)(random() % 8));
		if (!cut.isEmpty())
			texts.push_back(TextCase{ text, pen, cut });
		QPoint far(-(int)(random() % 300), pen.y());
		QRect seen = ink.translated(far - pen) & QRect(0, 0, 200, 100);
		if (!seen.isEmpty())
			texts.push_back(TextCase{ text, far, seen });
	}
	return texts;
}

}	// namespace

TEST(TextCoverage, GlyphMasksComposeToThePaintersBytes)
{
	ASSERT_EQ(TestInterface::WaitForServer(), B_OK);
	for (const FontCase& fontCase : kFonts) {
		BFont font;
		ASSERT_EQ(font.SetFamilyAndStyle(fontCase.family, fontCase.style), B_OK)
			<< fontCase.family << " " << fontCase.style;
		font.SetSize(fontCase.size);
		font.SetFlags(fontCase.flags);
		const QtFont* qtFont = QtFontFor(font);
		ASSERT_NE(qtFont, nullptr);
		int wrong = 0;
		for (const TextCase& test : TextsFor(*qtFont)) {
			std::string difference = Difference(*qtFont, test.text, test.pen, test.box);
			if (difference.empty())
				continue;
			if (++wrong <= 5) {
				ADD_FAILURE() << fontCase.family << " " << fontCase.style << " "
					<< fontCase.size << ": \"" << test.text.toStdString() << "\" in "
					<< test.box.width() << " x " << test.box.height() << ": " << difference;
			}
		}
		EXPECT_EQ(wrong, 0) << fontCase.family << " " << fontCase.style << " " << fontCase.size;
	}
}

TEST(TextCoverage, TextsNotTabledAreLeftToTheLayout)
{
	ASSERT_EQ(TestInterface::WaitForServer(), B_OK);
	const QtFont* font = QtFontFor(*be_plain_font);
	ASSERT_NE(font, nullptr);
	TextCoverage composed;
	const QRect box(0, 0, 100, 30);
	EXPECT_FALSE(ComposeTabledText(*font, QString::fromUtf8("caf\xc3\xa9"), QPoint(3, 20), box,
		&composed));
	EXPECT_FALSE(ComposeTabledText(*font, QString("tab\there"), QPoint(3, 20), box, &composed));
	EXPECT_TRUE(ComposeTabledText(*font, QString("   "), QPoint(3, 20), box, &composed));
	EXPECT_TRUE(composed.ink.isEmpty());
}

namespace {

// How one drawing of a text is laid out: where it is clipped from its pen,
// what lies under it, in which colour.
struct Drawing {
	BRect		clip;
	rgb_color	background;
	bool		striped;	// a band of another colour under part of it
	rgb_color	color;
};

std::unique_ptr<BBitmap> DrawnText(const std::string& text, const Drawing& drawing)
{
	const BPoint kPen(6, 25);
	return testing_window::Drawn(220, 40, B_RGB32, [&](BView* target) {
		target->SetHighColor(drawing.background);
		target->FillRect(target->Bounds());
		if (drawing.striped) {
			target->SetHighColor(make_color(250, 200, 200));
			target->FillRect(BRect(30, 0, 33, 39));
		}
		target->SetHighColor(drawing.color);
		BRegion clip(drawing.clip.OffsetByCopy(kPen));
		target->ConstrainClippingRegion(&clip);
		target->SetDrawingMode(B_OP_OVER);
		target->DrawString(text.c_str(), kPen);
	});
}

}	// namespace

TEST(TextCoverage, ATextDrawnAgainComesOutAsDrawnFirst)
{
	ASSERT_EQ(TestInterface::WaitForServer(), B_OK);
	// Drawn again and again on this thread, a text is composed, then kept,
	// then taken from what was kept (its pixels too, over one colour); each
	// drawing must come out as the text drawn for the first time, which a
	// thread of its own (fonts are each thread's) does.
	const rgb_color kWhite = make_color(255, 255, 255);
	const rgb_color kGrey = make_color(216, 216, 216);
	const rgb_color kBlack = make_color(0, 0, 0);
	const rgb_color kRed = make_color(200, 0, 0);
	const BRect kAll(-20, -20, 300, 20);
	const std::vector<std::vector<Drawing>> kCases = {
		{ { kAll, kWhite, false, kBlack }, { kAll, kWhite, false, kBlack },
			{ kAll, kWhite, false, kBlack } },
		{ { BRect(-20, -20, 40.5f, 20), kWhite, false, kBlack },
			{ BRect(-20, -20, 40.5f, 20), kWhite, false, kBlack },
			{ BRect(-20, -20, 40.5f, 20), kWhite, false, kBlack } },
		{ { BRect(23, -3, 300, 2), kWhite, false, kBlack },
			{ BRect(23, -3, 300, 2), kWhite, false, kBlack },
			{ BRect(23, -3, 300, 2), kWhite, false, kBlack } },
		{ { kAll, kWhite, false, kBlack }, { kAll, kWhite, false, kBlack },
			{ kAll, kGrey, false, kBlack }, { kAll, kWhite, false, kBlack },
			{ kAll, kWhite, true, kBlack }, { kAll, kWhite, false, kRed } },
	};
	for (size_t i = 0; i < kCases.size(); i++) {
		std::string text = "AVAW To " + std::to_string(i) + " Kept\xe2\x80\xa6";
		for (size_t time = 0; time < kCases[i].size(); time++) {
			const Drawing& drawing = kCases[i][time];
			std::unique_ptr<BBitmap> again = DrawnText(text, drawing);
			std::unique_ptr<BBitmap> first;
			std::thread([&] { first = DrawnText(text, drawing); }).join();
			BRect bounds = first->Bounds();
			int inked = 0;
			for (int y = 0; y <= bounds.IntegerHeight(); y++) {
				for (int x = 0; x <= bounds.IntegerWidth(); x++) {
					rgb_color want = PixelOf(first.get(), x, y);
					inked += !SameRGB(want, drawing.background);
					ASSERT_TRUE(SameRGB(PixelOf(again.get(), x, y), want)) << i << ": drawing "
						<< time + 1 << " at (" << x << ", " << y << ")";
				}
			}
			EXPECT_GT(inked, 20) << i << ": drawing " << time + 1;
		}
	}
}
