// Marks what the engine hands to embedding programs and extension libraries. Such symbols keep
// default visibility, so the shared build of the engine exports them even when everything else
// is compiled hidden.
#pragma once

#define ZELT_API __attribute__((visibility("default")))
