// A peer draws a scene into a file: the device, cairo's PostScript surface,
// or one of the floors that only write bytes. Whatever a peer needs in its
// own format (a cairo image surface, a block of bytes) is made when the peer
// is made, so that Draw holds only the work being compared.
#ifndef PSDEVICE_BENCH_PEER_H
#define PSDEVICE_BENCH_PEER_H

#include <memory>
#include <string>

#include "Scene.h"

namespace bench {

class Peer {
public:
    virtual ~Peer() {}
    // Writes the whole document to path, from opening through closing.
    // False when the document could not be written.
    virtual bool Draw(const char* path) = 0;
};

std::unique_ptr<Peer> MakeDevicePeer(const Scene& scene);
// The device writing a figure document (compressed images) instead of a page.
std::unique_ptr<Peer> MakeFigurePeer(const Scene& scene);
// Null when the benchmark was built without cairo.
std::unique_ptr<Peer> MakeCairoPeer(const Scene& scene);
// bytes of filler in 64 KiB blocks with fwrite.
std::unique_ptr<Peer> MakeFwriteFloor(long long bytes);
// The points of a path scene as "x y M" / "x y L" lines, formatted with
// std::to_chars into a 64 KiB buffer that is written when full.
std::unique_ptr<Peer> MakeToCharsFloor(const Scene& scene);

bool HaveCairo();

} // namespace bench

#endif
