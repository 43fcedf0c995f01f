// The pages of files mapped into the process after a point that it holds only as copies of the
// file. The first 3D view loads the GL driver and its code compiler (some 65 MB of library code
// made resident by a big trial's first paint); the libraries stay mapped for the life of the
// process, their pages counted in its resident size long after the last view closed. Pages
// dropped come back from the system's file cache, unchanged, when next used.
#pragma once

#include <cstddef>

namespace platform {

// Notes the files mapped now (once; later calls do nothing): called before the first GL
// context is made.
void NoteMappedFiles();

// Drops the resident pages of the files mapped since NoteMappedFiles, in mappings that
// cannot be written and hold no page of their own (so every page is the file's): nothing the
// process wrote is lost. Returns the bytes dropped; 0 when nothing was noted.
std::size_t DropPagesOfFilesMappedSinceNoted();

}  // namespace platform
