// A received message costs one facility and one severity name lookup; they
// must stay far below the cost of receiving it.
#include <config/StringsFile.h>
#include <config/ZINIFile.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string kStringsPath = std::string(VESPERIN_SOURCE_DIR) + "/resources/Vesperin.strings";
const char* const kLanguages[] = { "[LANG01]", "[LANG02]", "[LANG03]", "[LANG04]" };


void
BM_FacilityAndSeverityLookup(benchmark::State& state)
{
	StringsFile strings(kStringsPath.c_str());
	strings.SetLanguage(kLanguages[state.range(0)]);
	state.SetLabel(kLanguages[state.range(0)]);
	int32 priority = 0;
	for (auto _ : state) {
		BString facility = strings.FacilityName(priority / 8);
		BString severity = strings.SeverityName(priority % 8);
		benchmark::DoNotOptimize(facility.String());
		benchmark::DoNotOptimize(severity.String());
		// 13 shares no factor with 192, so the steps reach all 192 priorities before repeating: 0,
		// 13, 26 give facility and severity 0/0, 1/5, 3/2.
		priority = (priority + 13) % 192;
	}
	// 23 is the highest facility the loop asks for (191 / 8). An empty name there means the loop
	// timed failed lookups, so the run is reported as an error.
	if (strings.FacilityName(23).IsEmpty())
		state.SkipWithError("the strings file lacks the facility names");
}
// The range is the indexes of kLanguages, one run each; it has to change with that array.
BENCHMARK(BM_FacilityAndSeverityLookup)->DenseRange(0, 3);


// The same pair through the cursor walk, for comparison with the index.
void
BM_FacilityAndSeverityCursorWalk(benchmark::State& state)
{
	ZINIFile ini(kStringsPath.c_str(), B_READ_ONLY);
	const char* language = kLanguages[state.range(0)];
	state.SetLabel(language);
	int32 priority = 0;
	char facilityKey[16];
	char severityKey[16];
	for (auto _ : state) {
		// Formatting the keys is inside the timed loop and counts towards the result; priority 26
		// gives FAC03 and SEV02.
		snprintf(facilityKey, sizeof(facilityKey), "FAC%2.2d", int(priority / 8));
		snprintf(severityKey, sizeof(severityKey), "SEV%2.2d", int(priority % 8));
		BString facility = ini.GetString(language, facilityKey);
		BString severity = ini.GetString(language, severityKey);
		benchmark::DoNotOptimize(facility.String());
		benchmark::DoNotOptimize(severity.String());
		priority = (priority + 13) % 192;
	}
}
BENCHMARK(BM_FacilityAndSeverityCursorWalk)->DenseRange(0, 3);

}	// namespace

BENCHMARK_MAIN();
