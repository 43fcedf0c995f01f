#include "plot/ShortenedText.h"

namespace {

// A shortened text keeps at least this many letters before the ellipsis.
constexpr size_t kShortest = 3;

const wxString kEllipsis = wxString::FromUTF8("\xE2\x80\xA6");

// The widths grow with the letters kept: found by halving, so that a long text costs a few
// measures, not one per letter. cut gives the text with that many letters kept.
wxString Shortened(const wxString& text, int room, const std::function<int(const wxString&)>& width,
                   const std::function<wxString(size_t)>& cut) {
  if (text.length() <= kShortest) return wxString();
  size_t fits = 0;  // the most letters known to fit, 0 for none
  for (size_t low = kShortest, high = text.length() - 1; low <= high;) {
    const size_t middle = (low + high) / 2;
    if (width(cut(middle)) <= room) {
      fits = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  if (fits == 0) return wxString();
  const wxString shortened = cut(fits);
  // Blanks trimmed at the cut may leave fewer letters than asked for.
  return shortened.length() - 1 < kShortest ? wxString() : shortened;
}

}  // namespace

wxString ShortenedText(const wxString& text, int room,
                       const std::function<int(const wxString&)>& width) {
  return Shortened(text, room, width, [&text](size_t letters) {
    wxString start = text.Left(letters);
    start.Trim();
    return start + kEllipsis;
  });
}

wxString ShortenedTextEnd(const wxString& text, int room,
                          const std::function<int(const wxString&)>& width) {
  return Shortened(text, room, width, [&text](size_t letters) {
    wxString end = text.Right(letters);
    end.Trim(false);
    return kEllipsis + end;
  });
}
