// Built in place of the cairo peer when cairo was not found.
#include "Peer.h"

namespace bench {

std::unique_ptr<Peer> MakeCairoPeer(const Scene&) { return nullptr; }

bool HaveCairo() { return false; }

} // namespace bench
