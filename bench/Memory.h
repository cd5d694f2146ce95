// Peak memory of one scene through one peer, measured in a fresh process so
// that neither the benchmark's own heap nor earlier scenes hide or add growth.
#ifndef PSDEVICE_BENCH_MEMORY_H
#define PSDEVICE_BENCH_MEMORY_H

#include <string>

namespace bench {

// Runs this program again as a probe and returns the growth of its resident
// set while the peer drew the scene, in bytes; -1 when it could not be taken.
long long MeasureRssGrowth(const std::string& scene, const std::string& peer,
                           long long deviceBytes);

// The probe's side, reached through the first argument "--rss-probe": builds
// the scene and the peer, draws a tiny copy of the scene once so that code
// and one-time caches are in memory, resets the peak, draws the scene and
// prints the peak less the resident set before it.
int RssProbeMain(int argc, char** argv);
bool IsRssProbe(int argc, char** argv);

} // namespace bench

#endif
