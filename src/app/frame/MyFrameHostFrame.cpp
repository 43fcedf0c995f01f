// The main frame as the script host sees it (HostFrame): what the frame's own commands do not
// already offer in the host's terms.
#include <wx/aui/auibook.h>

#include "app/frame/MyFrame.h"
#include "canvas/MotionView.h"
#include "host/HostData.h"
#include "shape/trial/ShapeC3D.h"

void MyFrame::CloseDataPage(TDataFile* trial) {
  if (trial) {
    for (int n = 0; myGLCanvas* canvas = GetNthCanvas(n); ++n) {
      shapeC3D* motion = GetMotion(canvas);
      if (!motion || motion->data != trial) continue;
      CloseViewsOf(canvas);
      canvas->ClearScene();
      ResetPanesIfNoCanvas(1);
      m_viewsBook->DeletePage(m_viewsBook->GetPageIndex(canvas));
      GiveClosedPageMemoryBack();
      break;
    }
  }
  HostResetCurrentData();
}

void MyFrame::RequestQuit() {
  CallAfter([this] { Close(); });
}
