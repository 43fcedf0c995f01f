// The colour every new stick-figure link takes, one setting for the whole program (blue until
// the shell loads the user's choice).
#pragma once

void GetDefaultLinkColour(int rgb[3]);
// Components are 0 to 255; values outside are clamped.
void SetDefaultLinkColour(const int rgb[3]);
