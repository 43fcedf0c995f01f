// The 16 x 16 pictures of the workspace trees, drawn by the program itself, by tree. The
// indexes are the ones the tree builders use:
//   data tree (28): 0 text document, 1 points joined by lines, 2 two line graphs, 3 two bars at
//     an angle, 4 dark and blue arrow heads, 5 red arrow heads up and down, 6 black and grey
//     arrow heads, 7 plate with axes, 8 oscilloscope, 9 green dot with rays, 10 dotted line,
//     11 red sphere with rays, 12 triangle with a bolt, 13 green arrow, 14 clipboard with a
//     check mark, 15 red diagonal, 16 film strip, 17 film frame, 18 star, 19-27 event marks
//     (square, diamond, arrow up) in red, green and yellow;
//   model tree (5): grey pyramid, blue triangle, blue sphere, red sphere, green pyramid;
//   Zelt function tree (3): the data tree's document, a book with a pen, a gear wheel;
//   library trees (4): the same three and a document with a gear wheel.
#pragma once

class wxImageList;

enum class TreePictures { Data, Model, Functions, Libraries };

// A new masked image list; the caller (the tree) owns it.
wxImageList* MakeTreeImages(TreePictures tree);
