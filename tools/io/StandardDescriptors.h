#pragma once

// Standard input, output and error as the program finds them at start. A closed one would
// be handed out again by the next open: the threads' wake-up descriptor, say, would take
// descriptor 1 and receive the answers. Each closed one is filled at once with /dev/null,
// opened for the direction it is not used in, so that reading or writing it still fails as
// on a closed descriptor (EBADF), and no descriptor the program opens lands on 0, 1 or 2.
// Fills the closed ones, and tells whether standard output was one of them, which the program
// reports before it reads; false when one could not be filled (no /dev/null to open), the rest
// then left as they are.
bool FillClosedStandardDescriptors(bool& outputClosed);
