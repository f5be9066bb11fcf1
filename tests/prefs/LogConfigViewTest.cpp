// The log preferences page: its controls, the controls that depend on the
// size limit, and its settings fields, in a preferences window on the
// offscreen display server.

#include "RecordingApplication.h"

#include <app/Message.h>
#include <interface/CheckBox.h>
#include <interface/RadioButton.h>
#include <interface/TextControl.h>
#include <interface/TextView.h>
#include <prefs/ConfigWindow.h>
#include <prefs/LogConfigView.h>
#include <prefs/ZStringView.h>
#include <support/TypeConstants.h>

#include <WindowTest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace testing_window;

namespace {

// Drives a log page inside a preferences window with injected clicks and keys, then compares what
// it shows and what it stores with expected values. For the fixture tests, SetUp builds a fresh
// window and page and TearDown closes the window. Click and Type send input and wait for it to be
// handled, so that Read and LabelInk see the settled result. The last test uses a lone label view
// and no window. The order of the names in kRadios counts, since expected states name a choice by
// its index there.
const char* const kRadios[] = {
	"logCV_oldentriesfirstRB", "logCV_createnewfileRB", "logCV_overwritelogfileRB" };


class LogConfigViewTest : public testing::Test {
protected:
	void SetUp() override
	{
		fWindow = new ConfigWindow("");
		fPage = new LogConfigView();
		// The topic takes the first place in the list, so the page added after it is number 1 for
		// SelectView.
		fWindow->AddTopic("Vesperin");
		fWindow->AddConfigView("Log File", fPage);
		fWindow->SelectView(1);
		ShowAndWait(fWindow);
	}

	void TearDown() override { Close(fWindow); }

	// A missing view, or one that is no BControl, records a failure but still comes back as null,
	// since EXPECT does not stop the caller. Callers that want to go on safely have to check the
	// result themselves, as ControlsAsBuilt does.
	BControl* Control(const char* name)
	{
		BControl* control = dynamic_cast<BControl*>(fPage->FindView(name));
		EXPECT_NE(control, nullptr) << name;
		return control;
	}

	BTextControl* SizeField()
	{
		return dynamic_cast<BTextControl*>(fPage->FindView("logCV_maxfilesizeTC"));
	}

	// The values and enabled states as a user sees them.
	struct State {
		bool limit;
		std::string size;
		int32 chosen;		// index into kRadios, -1 for none or several
		// True only when the size field and all three radio buttons are enabled.
		bool dependentsEnabled;

		bool operator==(const State& other) const
		{
			return limit == other.limit && size == other.size && chosen == other.chosen
				&& dependentsEnabled == other.dependentsEnabled;
		}
	};

	State Read()
	{
		State state{};
		Locked(fWindow, [&] {
			state.limit = Control("logCV_loglimitCB")->Value() == B_CONTROL_ON;
			state.size = SizeField()->Text();
			state.chosen = -1;
			int32 on = 0;
			for (int32 i = 0; i < 3; i++) {
				if (Control(kRadios[i])->Value() == B_CONTROL_ON) {
					state.chosen = i;
					on++;
				}
			}
			// With buttons 0 and 2 both on, the loop leaves chosen at 2 and on at 2; this turns
			// the result into -1 instead of passing off the last button found as the only choice.
			if (on != 1)
				state.chosen = -1;
			// Both flags start from the size field and are narrowed by each radio button. An
			// enabled field with one disabled button ends with both false, which fails the check
			// below.
			bool allEnabled = SizeField()->IsEnabled();
			bool noneEnabled = !SizeField()->IsEnabled();
			for (const char* radio : kRadios) {
				allEnabled = allEnabled && Control(radio)->IsEnabled();
				noneEnabled = noneEnabled && !Control(radio)->IsEnabled();
			}
			EXPECT_TRUE(allEnabled || noneEnabled) << "the dependents go together";
			state.dependentsEnabled = allEnabled;
		});
		return state;
	}

	// The centre of a page control in window coordinates.
	BPoint CentreOf(const char* name)
	{
		BPoint where;
		Locked(fWindow, [&] {
			BView* view = fPage->FindView(name);
			// Bounds are in the view's own coordinates, so they go through the screen to reach the
			// window's, however deep the view is nested. The point taken is 8 pixels in from the
			// left edge: for the limit check box at (15, 15, 300, 35) that is (23, 25) on the
			// page.
			BRect frame = fWindow->ConvertFromScreen(view->ConvertToScreen(view->Bounds()));
			where = BPoint(frame.left + 8, (frame.top + frame.bottom) / 2);
		});
		return where;
	}

	// A control's message is posted while the click is handled, behind the
	// first wait's own.
	void Click(const char* name)
	{
		// A failed ASSERT ends only this helper; the test that called it runs on.
		ASSERT_EQ(TestInterface::Click(fWindow, CentreOf(name)), B_OK);
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	}

	void Type(const char* text)
	{
		// Each byte is sent as a key of its own, so the text has to be ASCII; a longer UTF-8
		// character would be torn apart.
		for (const char* c = text; *c != '\0'; c++) {
			char bytes[2] = { *c, '\0' };
			ASSERT_EQ(TestInterface::TypeKey(fWindow, bytes), B_OK);
		}
		ASSERT_EQ(TestInterface::WaitForUpdate(fWindow), B_OK);
	}

	// The darkest red in the policy label's part of the window.
	int LabelInk()
	{
		std::unique_ptr<BBitmap> image(TestInterface::WindowImage(fWindow));
		BRect frame;
		Locked(fWindow, [&] {
			BView* label = fPage->FindView("logCV_text1SV");
			frame = fWindow->ConvertFromScreen(label->ConvertToScreen(label->Bounds()));
		});
		// Starts at the lightest value and keeps the lowest red found. Blended glyph edges are
		// lighter than the text itself on a light background, so the minimum gives the text
		// colour: 0 for black, 128 for grey.
		int darkest = 255;
		// Both loops include the last row and column, because the right and bottom of a BRect
		// still lie inside it.
		for (int y = (int)frame.top; y <= (int)frame.bottom; y++) {
			for (int x = (int)frame.left; x <= (int)frame.right; x++)
				darkest = std::min<int>(darkest, PixelOf(image.get(), x, y).red);
		}
		return darkest;
	}

	ConfigWindow* fWindow;
	LogConfigView* fPage;
};

}	// namespace


TEST_F(LogConfigViewTest, ControlsAsBuilt)
{
	const struct {
		const char* name;
		BRect frame;
		const char* label;
	} kControls[] = {
		{ "logCV_loglimitCB", BRect(15, 15, 300, 35), "Log Size Limit" },
		{ "logCV_maxfilesizeTC", BRect(30, 40, 185, 60), "Maximum File Size (kB):" },
		{ "logCV_oldentriesfirstRB", BRect(45, 85, 300, 105), "Overwrite Old Entries First" },
		{ "logCV_createnewfileRB", BRect(45, 110, 300, 130), "Create New Log File" },
		{ "logCV_overwritelogfileRB", BRect(45, 135, 300, 155), "Overwrite Log File" },
	};

	// An ASSERT that fails in here leaves only the lambda, so the checks after this call still
	// run.
	Locked(fWindow, [&] {
		ASSERT_EQ(fPage->CountChildren(), 6);
		for (int32 i = 0; i < 5; i++) {
			SCOPED_TRACE(kControls[i].name);
			BControl* control = Control(kControls[i].name);
			ASSERT_NE(control, nullptr);
			EXPECT_EQ(control->Frame(), kControls[i].frame);
			EXPECT_STREQ(control->Label(), kControls[i].label);
			EXPECT_EQ(control->ResizingMode(), uint32(B_FOLLOW_LEFT | B_FOLLOW_TOP));
		}
		// Created in this order, the label between the field and the choices.
		EXPECT_STREQ(fPage->ChildAt(2)->Name(), "logCV_text1SV");
		EXPECT_EQ(Control("logCV_loglimitCB")->Message()->what, uint32(kMsgLogLimitToggled));
		// Choosing a policy sends no message; the value is picked up when GetSettings is called.
		EXPECT_EQ(Control(kRadios[0])->Message(), nullptr);

		ZStringView* label = dynamic_cast<ZStringView*>(fPage->FindView("logCV_text1SV"));
		ASSERT_NE(label, nullptr);
		EXPECT_EQ(label->Frame(), BRect(45, 65, 300, 80));
		EXPECT_STREQ(label->Text(), "When the size limit has been reached:");
		EXPECT_EQ(label->DrawingMode(), B_OP_OVER);
		EXPECT_EQ(label->Flags() & B_NAVIGABLE, 0u);

		BTextControl* size = SizeField();
		EXPECT_EQ(size->Divider(), fPage->StringWidth("Maximum File Size (kB):") + 5);
		alignment labelAlign, textAlign;
		size->GetAlignment(&labelAlign, &textAlign);
		EXPECT_EQ(labelAlign, B_ALIGN_LEFT);
		EXPECT_EQ(textAlign, B_ALIGN_RIGHT);
		EXPECT_EQ(size->ModificationMessage(), nullptr);
	});

	// Limit off, 1024 kB, the first policy; the dependents greyed.
	EXPECT_EQ(Read(), (State{ false, "1024", 0, false }));
	EXPECT_EQ(LabelInk(), 128);
}


// Takes the limit through off, on and off again. The values are changed while it is on, so the
// last state, 64 and index 2, can be told from the defaults, 1024 and index 0.
TEST_F(LogConfigViewTest, DependentsCannotBeChangedWhileTheLimitIsOffAndKeepTheirValues)
{
	// Greyed: clicks and typing change nothing.
	Click("logCV_overwritelogfileRB");
	Click("logCV_maxfilesizeTC");
	Type("9");
	EXPECT_EQ(Read(), (State{ false, "1024", 0, false }));

	Click("logCV_loglimitCB");
	EXPECT_EQ(Read(), (State{ true, "1024", 0, true }));
	EXPECT_EQ(LabelInk(), 0);
	Click("logCV_overwritelogfileRB");
	Locked(fWindow, [&] { SizeField()->SetText("64"); });
	EXPECT_EQ(Read(), (State{ true, "64", 2, true }));

	// Off again: the values stay and are saved as they are.
	Click("logCV_loglimitCB");
	EXPECT_EQ(Read(), (State{ false, "64", 2, false }));
	EXPECT_EQ(LabelInk(), 128);
	BMessage settings;
	Locked(fWindow, [&] { fPage->GetSettings(&settings); });
	// Points into the settings message, so it is valid only while that message lives unchanged.
	const char* size;
	bool on;
	EXPECT_EQ(settings.FindString("MaxFileSize", &size), B_OK);
	EXPECT_STREQ(size, "64");
	EXPECT_EQ(settings.FindBool("Radio03", &on), B_OK);
	EXPECT_TRUE(on);
}


TEST_F(LogConfigViewTest, SetSettingsSetsOnlyWhatTheMessageHolds)
{
	struct Case {
		const char* name;
		std::function<void(BMessage*)> fill;
		State expected;
	};
	const Case kCases[] = {
		{ "limit and the third choice",
			[](BMessage* m) {
				m->AddBool("LogLimit", true);
				m->AddBool("Radio01", false);
				m->AddBool("Radio03", true);
			},
			{ true, "1024", 2, true } },
		{ "no size: 1024 stays",
			[](BMessage* m) { m->AddBool("LogLimit", true); }, { true, "1024", 0, true } },
		{ "everything",
			[](BMessage* m) {
				m->AddBool("LogLimit", false);
				// The size travels as a string, and text that is no number is expected to reach
				// the field as it is.
				m->AddString("MaxFileSize", "abc");
				m->AddBool("Radio01", false);
				m->AddBool("Radio02", true);
				m->AddBool("Radio03", false);
			},
			{ false, "abc", 1, false } },
		{ "nothing", [](BMessage*) {}, { false, "1024", 0, false } },
	};

	for (const Case& testCase : kCases) {
		SCOPED_TRACE(testCase.name);
		BMessage settings;
		testCase.fill(&settings);
		Locked(fWindow, [&] {
			// Back to the state after construction first.
			BMessage reset;
			// All five fields are named because SetSettings leaves alone what a message lacks.
			// Without the size here, "abc" from the third case would still be in the field for the
			// last one, which expects 1024.
			reset.AddBool("LogLimit", false);
			reset.AddString("MaxFileSize", "1024");
			reset.AddBool("Radio01", true);
			reset.AddBool("Radio02", false);
			reset.AddBool("Radio03", false);
			fPage->SetSettings(&reset);
			fPage->SetSettings(&settings);
		});
		EXPECT_EQ(Read(), testCase.expected);
	}
}


TEST_F(LogConfigViewTest, GetSettingsAddsTheFiveFieldsInOrder)
{
	Locked(fWindow, [&] {
		Control("logCV_loglimitCB")->SetValue(B_CONTROL_ON);
		SizeField()->SetText("2048");
		// Switching this button on is expected to switch its siblings off, which is why Radio01 is
		// checked as false below without being set here.
		Control("logCV_createnewfileRB")->SetValue(B_CONTROL_ON);
	});
	BMessage settings;
	// A field already in the message must survive and stay first, which shows that GetSettings
	// adds to the message without emptying it.
	settings.AddInt32("ActiveLog", 3);
	Locked(fWindow, [&] { fPage->GetSettings(&settings); });

	const struct {
		const char* name;
		type_code type;
	} kFields[] = {
		{ "ActiveLog", B_INT32_TYPE },
		{ "LogLimit", B_BOOL_TYPE },
		{ "MaxFileSize", B_STRING_TYPE },
		{ "Radio01", B_BOOL_TYPE },
		{ "Radio02", B_BOOL_TYPE },
		{ "Radio03", B_BOOL_TYPE },
	};
	for (int32 i = 0; i < 6; i++) {
		const char* name;
		type_code type;
		int32 count;
		// Looks fields up by position with any type accepted, so a field out of order shows up as
		// a wrong name. A count of 1 rules out a value added twice.
		ASSERT_EQ(settings.GetInfo(B_ANY_TYPE, i, &name, &type, &count), B_OK) << i;
		EXPECT_STREQ(name, kFields[i].name);
		EXPECT_EQ(type, kFields[i].type) << name;
		EXPECT_EQ(count, 1) << name;
	}
	const char* name;
	type_code type;
	// Nothing may follow index 5, so an extra field fails here.
	EXPECT_NE(settings.GetInfo(B_ANY_TYPE, 6, &name, &type), B_OK);

	bool values[4];
	settings.FindBool("LogLimit", &values[0]);
	settings.FindBool("Radio01", &values[1]);
	settings.FindBool("Radio02", &values[2]);
	settings.FindBool("Radio03", &values[3]);
	EXPECT_TRUE(values[0]);
	EXPECT_FALSE(values[1]);
	EXPECT_TRUE(values[2]);
	EXPECT_FALSE(values[3]);
}


TEST(ZStringView, SetEnabledChoosesBlackOrGrey)
{
	// The view belongs to no window, so it is used without a lock.
	ZStringView view(BRect(0, 0, 100, 15), "label", "text", B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW);
	EXPECT_EQ(view.DrawingMode(), B_OP_OVER);
	const struct {
		bool on;
		rgb_color high;
	} kCases[] = { { false, make_color(128, 128, 128) }, { true, make_color(0, 0, 0) } };
	// Off comes before on, so the black of the second pass has to come from SetEnabled and cannot
	// be left over from construction.
	for (const auto& testCase : kCases) {
		view.SetEnabled(testCase.on);
		EXPECT_TRUE(SameRGB(view.HighColor(), testCase.high)) << view.HighColor();
		EXPECT_TRUE(SameRGB(view.LowColor(), make_color(0, 0, 0)));
	}
}
