/*
 * Collects Google Benchmark runs into one Result per "scene/peer" name, keeping a benchmark's
 * median where repetitions produced one, and lets the console reporter print as usual. Finalize
 * then writes a Markdown summary. PrintTable lists the results in first-seen order, PrintRatios
 * compares peers scene by scene in recipe order, and PrintTargets with PrintFigureTargets judges
 * each target as met, not met or not measured. A missing counter is held as -1 and a missing time
 * as 0, and the verdicts read those as not measured.
 */
#include "Summary.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "Run.h"
#include "Scene.h"

namespace bench {
namespace {

const double kMiB = 1024.0 * 1024.0;
// How much more the device may grow at 400,000 polylines than at 50,000 and
// still count as not growing with the count: a few pages of noise.
const double kFlatGrowth = 64 * 1024.0;

std::string Fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// 19234567 as 19,234,567; negative values mean "not measured".
std::string Grouped(double v) {
    if (v < 0) return "n/a";
    // Rounds to a whole number, then puts a comma before each digit that has a multiple of three
    // digits after it: "1234" gets one at index 1, giving 1,234.
    std::string digits = Fixed(v, 0), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Two decimals below 10 and one above: 3.456 gives 3.46x and 31.24 gives 31.2x. Zero or a negative
// ratio, which marks a missing side, gives n/a.
std::string Ratio(double v) { return v > 0 ? Fixed(v, v < 10 ? 2 : 1) + "x" : "n/a"; }

} // namespace

// Any value of NO_COLOR, even on a terminal, also selects the plain tabular output.
SummaryReporter::SummaryReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) && !std::getenv("NO_COLOR") ? OO_ColorTabular
                                                                        : OO_Tabular) {}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // A failed run marks the whole report as failed, so main exits with 1; the run adds no
        // result.
        if (run.error_occurred) {
            failed_ = true;
            continue;
        }
        const bool median = run.run_type == Run::RT_Aggregate;
        // Of the aggregates only the median is kept; the mean, standard deviation and the others
        // are dropped.
        if (median && run.aggregate_name != "median") continue;
        const std::string& name = run.run_name.function_name;
        Result& r = results_[name];
        // A benchmark run only once yields no median, so its single run stands. Once a median has
        // arrived, it is never replaced by a repetition.
        if (r.median && !median) continue; // a repetition after its median: keep the median
        // The name joins order_ on its first result only, which fixes the row order of the table.
        if (r.ms == 0 && !r.median) order_.push_back(name);
        r.ms = run.GetAdjustedRealTime(); // every benchmark here reports milliseconds
        r.median = median;
        // A counter a run did not set reads -1.
        auto counter = [&run](const char* key) {
            auto it = run.counters.find(key);
            return it == run.counters.end() ? -1.0 : it->second.value;
        };
        r.bytes = counter("bytes");
        r.rssBytes = counter("rss_growth");
        r.calls = counter("calls");
    }
    // The console output comes first; this reporter only adds to it.
    ConsoleReporter::ReportRuns(runs);
}

const SummaryReporter::Result* SummaryReporter::Find(const std::string& scene,
                                                     const std::string& peer) const {
    // Benchmarks are registered as "scene/peer", so the key is rebuilt the same way.
    auto it = results_.find(scene + "/" + peer);
    return it == results_.end() ? nullptr : &it->second;
}

void SummaryReporter::Finalize() {
    ConsoleReporter::Finalize();
    // Nothing is added when no run succeeded.
    if (results_.empty()) return;
    std::ostream& out = GetOutputStream();
    out << "\n## Summary\n\nScale " << ScaleFromEnvironment() << "; times are medians of "
        << RepetitionsFromEnvironment()
        << " repetition(s), lines-50k and lines-400k one run each.\n\n";
    PrintTable();
    PrintRatios();
    PrintTargets();
    out.flush();
}

void SummaryReporter::PrintTable() const {
    std::ostream& out = GetOutputStream();
    out << "| scene | calls | peer | time (ms) | output (bytes) | RSS growth (KiB) |\n"
        << "|---|---:|---|---:|---:|---:|\n";
    // Rows follow order_, the order in which results arrived; each name splits at its first slash
    // into scene and peer.
    for (const std::string& name : order_) {
        const Result& r = results_.at(name);
        const size_t slash = name.find('/');
        // RSS growth is shown in KiB, while -1 passes through so that Grouped prints n/a.
        out << "| " << name.substr(0, slash) << " | " << Grouped(r.calls) << " | "
            << name.substr(slash + 1) << " | " << Fixed(r.ms, r.ms < 10 ? 2 : 1) << " | "
            << Grouped(r.bytes) << " | " << Grouped(r.rssBytes < 0 ? -1 : r.rssBytes / 1024)
            << " |\n";
    }
    out << "\n";
}

void SummaryReporter::PrintRatios() const {
    std::ostream& out = GetOutputStream();
    out << "| scene | cairo / device | cairo / figure | device / fwrite floor | device / to_chars "
           "floor |\n"
        << "|---|---:|---:|---:|---:|\n";
    // Rows follow the recipe list, and a scene without a device time is left out.
    for (const SceneRecipe& recipe : SceneRecipes()) {
        const Result* device = Find(recipe.name, "device");
        if (!device || device->ms <= 0) continue;
        // With deviceFirst the ratio is device / peer, how many times the floor the device takes;
        // otherwise it is peer / device, how many times faster the device is. A missing or zero
        // peer time prints "-".
        auto over = [&](const char* peer, bool deviceFirst) {
            const Result* other = Find(recipe.name, peer);
            if (!other || other->ms <= 0) return std::string("-");
            return Ratio(deviceFirst ? device->ms / other->ms : other->ms / device->ms);
        };
        const Result* figure = Find(recipe.name, "figure");
        const Result* cairo = Find(recipe.name, "cairo");
        // Compares cairo with the figure peer, shown only when both have a time.
        const std::string byFigure = figure && cairo && figure->ms > 0 && cairo->ms > 0
                                         ? Ratio(cairo->ms / figure->ms)
                                         : std::string("-");
        out << "| " << recipe.name << " | " << over("cairo", false) << " | " << byFigure << " | "
            << over("fwrite", true) << " | " << over("to_chars", true) << " |\n";
    }
    out << "\n";
}

void SummaryReporter::PrintTargets() const {
    std::ostream& out = GetOutputStream();
    out << "Targets:\n";
    auto verdict = [&out](bool known, bool met, const std::string& what) {
        out << "- " << (!known ? "[not measured] " : met ? "[met] " : "[NOT MET] ") << what
            << "\n";
    };
    auto ms = [this](const char* scene, const char* peer) {
        const Result* r = Find(scene, peer);
        return r ? r->ms : 0.0;
    };
    for (const char* scene : {"lines", "polygons", "circles", "text", "image32"}) {
        // The device must beat cairo 30 times over on each scene, and 20 times on image32. Cairo
        // at 600 ms against the device at 15 ms gives 40.0x, which is met.
        const double need = std::string(scene) == "image32" ? 20 : 30;
        const double d = ms(scene, "device"), c = ms(scene, "cairo");
        const double ratio = d > 0 ? c / d : 0;
        verdict(d > 0 && c > 0, ratio >= need,
                std::string(scene) + ": the device " + Ratio(ratio) + " faster than cairo (at least " +
                    Fixed(need, 0) + "x)");
    }
    {
        // The device may take at most twice the floor's time: 18 ms against a 10 ms to_chars floor
        // shows 1.80x and is met.
        const double d = ms("lines", "device"), f = ms("lines", "to_chars");
        verdict(d > 0 && f > 0, d <= 2 * f,
                "lines: the device at " + Ratio(f > 0 ? d / f : 0) +
                    " of the to_chars floor (at most 2x)");
    }
    {
        const double d = ms("image32", "device"), f = ms("image32", "fwrite");
        verdict(d > 0 && f > 0, d <= 2 * f,
                "image32: the device at " + Ratio(f > 0 ? d / f : 0) +
                    " of the fwrite floor (at most 2x)");
    }
    PrintFigureTargets(verdict);
    double largest = -1;
    std::string where;
    bool allMeasured = true;
    // Finds the device's largest RSS growth over all scenes. A scene without a measurement makes
    // the check not measured, though the largest value found is still shown.
    for (const SceneRecipe& recipe : SceneRecipes()) {
        const Result* r = Find(recipe.name, "device");
        if (!r) continue;
        if (r->rssBytes < 0) allMeasured = false;
        if (r->rssBytes > largest) {
            largest = r->rssBytes;
            where = recipe.name;
        }
    }
    // 2 MiB is 2,097,152 bytes: a growth of 1,500 KiB passes, while 2,048 KiB does not.
    verdict(allMeasured && largest >= 0, largest < 2 * kMiB,
            "memory: the device's largest RSS growth is " + Grouped(largest / 1024) + " KiB (" +
                where + "; under 2 MiB)");
    const Result* d50 = Find("lines-50k", "device");
    const Result* d400 = Find("lines-400k", "device");
    const bool known = d50 && d400 && d50->rssBytes >= 0 && d400->rssBytes >= 0;
    // Growth counts as flat when 400,000 polylines need at most 64 KiB more than 50,000.
    verdict(known, known && d400->rssBytes - d50->rssBytes <= kFlatGrowth,
            "memory: the device grows by " +
                (known ? Grouped(d50->rssBytes / 1024) + " KiB at 50,000 polylines and " +
                             Grouped(d400->rssBytes / 1024) + " KiB at 400,000"
                       : std::string("?")) +
                " (no growth with the count)");
    const Result* c50 = Find("lines-50k", "cairo");
    const Result* c400 = Find("lines-400k", "cairo");
    // Printed only when both cairo measurements exist and the call count rises, which keeps the
    // divisor positive. Growths of 1,000,000 and 36,000,000 bytes over 350,000 more calls give 100
    // bytes a call.
    if (c50 && c400 && c50->rssBytes >= 0 && c400->rssBytes >= 0 && c400->calls > c50->calls) {
        out << "- cairo grows by " << Grouped(c50->rssBytes / 1024) << " KiB at 50,000 polylines and "
            << Grouped(c400->rssBytes / 1024) << " KiB at 400,000: "
            << Fixed((c400->rssBytes - c50->rssBytes) / (c400->calls - c50->calls), 0)
            << " bytes a call\n";
    }
}

void SummaryReporter::PrintFigureTargets(
    const std::function<void(bool, bool, const std::string&)>& verdict) const {
    // A missing result comes back as a default Result, with ms 0 and bytes -1, so its verdicts
    // read not measured.
    auto get = [this](const char* scene, const char* peer) {
        const Result* r = Find(scene, peer);
        return r ? *r : Result();
    };
    for (const char* scene : {"image32", "photo"}) {
        const Result f = get(scene, "figure"), d = get(scene, "device"), c = get(scene, "cairo");
        const std::string name = std::string(scene) + ": the figure ";
        // Each figure scene must produce a smaller file than cairo's EPS, at most half the
        // device's page document, and at least four times cairo's speed, and must grow by under 2
        // MiB.
        verdict(f.bytes > 0 && c.bytes > 0, f.bytes < c.bytes,
                name + Grouped(f.bytes) + " bytes, cairo's EPS " + Grouped(c.bytes) +
                    " (smaller)");
        // Compares figure bytes with page bytes: 40,000 against 100,000 shows 40.0 % and is met.
        verdict(f.bytes > 0 && d.bytes > 0, 2 * f.bytes <= d.bytes,
                name + "at " + Fixed(d.bytes > 0 ? 100 * f.bytes / d.bytes : 0, 1) +
                    " % of the page document (at most 50 %)");
        verdict(f.ms > 0 && c.ms > 0, c.ms >= 4 * f.ms,
                name + Ratio(f.ms > 0 ? c.ms / f.ms : 0) + " faster than cairo (at least 4x)");
        // calls > 0 shows that a figure result arrived, since a default Result has 0 calls.
        verdict(f.rssBytes >= 0 && f.calls > 0, f.rssBytes < 2 * kMiB,
                name + "grows by " + Grouped(f.rssBytes / 1024) + " KiB (under 2 MiB)");
    }
    const Result f = get("bitmap", "figure"), c = get("bitmap", "cairo");
    const Result fe = get("empty", "figure"), ce = get("empty", "cairo");
    const bool known = f.bytes > 0 && c.bytes > 0 && fe.bytes > 0 && ce.bytes > 0;
    // Each peer's bitmap cost is its bitmap document less its empty document: 50,000 and 2,000
    // bytes give 48,000.
    verdict(known, f.bytes - fe.bytes <= c.bytes - ce.bytes,
            "bitmap: the image costs the figure " + Grouped(f.bytes - fe.bytes) +
                " bytes and cairo's EPS " + Grouped(c.bytes - ce.bytes) +
                " (each less an empty document; no more)");
    verdict(f.ms > 0 && c.ms > 0, c.ms >= 4 * f.ms,
            "bitmap: the figure " + Ratio(f.ms > 0 ? c.ms / f.ms : 0) +
                " faster than cairo (at least 4x)");
}

} // namespace bench
