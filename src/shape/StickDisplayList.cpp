// The links of the stick figure in a display-settings file. Attributes are stored by segment
// position: a link the reader skips (empty, unparsable or repeated) moves the later ones up,
// and they take the attributes stored at their new position.
#include <wx/confbase.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Text8.h"
#include "shape/StickStructure.h"

namespace {

wxString Key(const char* name, int index) {
  return wxString::Format("/Display_List/%s%d", name, index);
}

wxString ColourKey(int index, int component) {
  return wxString::Format("/Display_List/Color%d_%d", index, component);
}

// The non-empty link texts of the entries Link0 .. Link<count - 1>, in index order. The
// group's entries are walked rather than every index probed, so that a damaged Count of
// billions costs no more than the entries the file holds.
std::vector<std::string> LinkTexts(wxConfigBase* config, long count) {
  std::map<long, std::string> byIndex;
  const wxString path = config->GetPath();
  config->SetPath("/Display_List");
  wxString entry;
  long cookie = 0;
  for (bool more = config->GetFirstEntry(entry, cookie); more;
       more = config->GetNextEntry(entry, cookie)) {
    long index = -1;
    if (!entry.StartsWith("Link") || !entry.Mid(4).ToLong(&index)) continue;
    // Only the key written for that index: "Link07" or "Link+7" is not "Link7".
    if (index < 0 || index >= count || entry != wxString::Format("Link%ld", index)) continue;
    wxString text;
    config->Read(entry, &text, wxString());
    if (!text.empty()) byIndex[index] = platform::FromWx(text);
  }
  config->SetPath(path);
  std::vector<std::string> links;
  for (const auto& item : byIndex) links.push_back(item.second);
  return links;
}

}  // namespace

void wxStructure::WriteDisplayList(wxConfigBase* config) {
  if (!config) return;
  config->Write("/Display_List/Count", long(segmentCount));
  for (int i = 0; i < segmentCount; ++i) {
    TSegment* segment = segments[i];
    if (!segment) continue;
    auto* drawn = dynamic_cast<wxSegment*>(segment);
    config->Write(Key("Link", i), platform::ToWx(segment->DefinitionString()));
    config->Write(Key("Name", i), drawn ? drawn->name : wxString());
    config->Write(Key("Show", i), drawn ? drawn->visible : true);
    config->Write(Key("Show_marker", i), drawn ? drawn->showMarkers : true);
    for (int c = 0; c < 3; ++c) config->Write(ColourKey(i, c), long(segment->colour[c]));
  }
  modified = false;
}

void wxStructure::ReadDisplayList(wxConfigBase* config) {
  if (!config) return;
  long count = 0;
  config->Read("/Display_List/Count", &count, 0L);
  if (count <= 0) return;
  const std::vector<std::string> links = LinkTexts(config, count);
  if (links.empty()) return;

  if (definition) Clear();
  segmentCount = 0;
  for (const std::string& link : links) AddSegmentText(link.c_str());

  for (int i = 0; i < segmentCount; ++i) {
    auto* segment = dynamic_cast<wxSegment*>(segments[i]);
    if (!segment) continue;
    long flag = 0;
    config->Read(Key("Show", i), &flag, segment->visible ? 1L : 0L);
    segment->visible = flag != 0;
    config->Read(Key("Show_marker", i), &flag, segment->showMarkers ? 1L : 0L);
    segment->showMarkers = flag != 0;
    wxString name;
    config->Read(Key("Name", i), &name, segment->name);
    segment->name = name;
    int rgb[3];
    for (int c = 0; c < 3; ++c) {
      long value = 255;
      config->Read(ColourKey(i, c), &value, 255L);
      rgb[c] = int(value);
    }
    segment->SetColour(rgb);
  }
  modified = false;
}
