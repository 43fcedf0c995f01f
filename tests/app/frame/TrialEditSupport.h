// Canvas pages of small trials built for the editing commands (markers, channels, events, undo),
// and the commands sent as the menu sends them.
#pragma once

#include <string>
#include <vector>

#include "ChoiceAnswers.h"
#include "TrialCanvasSupport.h"

namespace apptest {

class TrialEditTest : public TrialCanvasTest {
 protected:
  // A selected canvas page of a trial of points markers (M1, M2 ...) and channels channels (A1,
  // A2 ...) over frames frames at 100 Hz. Sample f of coordinate k of point p is
  // 100 p + 10 k + f + 1 and sample s of channel c is 1000 (c + 1) + s, so that every sample
  // tells where it came from.
  myGLCanvas* AddEditCanvas(int points, int channels, int frames = 20,
                            const std::string& name = "edit.c3d") {
    const std::string path = scratch + "/" + name;
    TDataFile trial(points, frames, 100, channels, 1, 3);
    for (int f = 0; f < frames; ++f) {
      for (int r = 0; r < 3 * points; ++r)
        trial.points->Set(r, f, 100 * (r / 3) + 10 * (r % 3) + f + 1);
      for (int c = 0; c < channels; ++c) trial.analog->Set(c, f, 1000 * (c + 1) + f);
    }
    EXPECT_TRUE(trial.SaveAs(path.c_str(), kTypeC3D));
    myGLCanvas* canvas = AddBoundCanvas(path);
    Motion(canvas)->SetModified(false);
    return canvas;
  }

  bool Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    return frame->ProcessWindowEvent(event);
  }

  static std::vector<std::string> PointLabels(TDataFile* trial) {
    std::vector<std::string> labels;
    char label[TLabelItem::kTextSize];
    for (int p = 0; p < trial->GetNumPoints(); ++p) {
      trial->GetPointLabel(label, p);
      labels.push_back(label);
    }
    return labels;
  }
  static std::vector<std::string> ChannelLabels(TDataFile* trial) {
    std::vector<std::string> labels;
    char label[TLabelItem::kTextSize];
    for (int c = 1; c <= trial->GetChannelCount(); ++c) {
      trial->GetChannelLabel(label, c);
      labels.push_back(label);
    }
    return labels;
  }

  ShownBox shown;
};

}  // namespace apptest
