// The running processes the frame polls: their pipes are read from the idle handler, and while
// any is listed the process timer ticks every 50 ms so that idle events keep coming when the
// user does nothing.
#include "app/frame/MyFrame.h"

void MyFrame::AddProcess(MyProcess* process) {
  if (!process) return;
  if (m_processes.empty()) {
    m_processTimer.SetOwner(this, kProcessTimerId);
    m_processTimer.Start(50, wxTIMER_CONTINUOUS);
  }
  m_processes.Add(process);
}

void MyFrame::RemoveProcess(MyProcess* process) {
  if (!process) return;
  m_processes.Remove(process);
  if (m_processes.empty()) m_processTimer.Stop();
}

void MyFrame::OnIdleProcesses(wxIdleEvent& event) {
  // By index over the live list: a process that takes itself off while it reads is not asked
  // again, and none is asked after it left.
  bool readSome = false;
  for (size_t i = 0; i < m_processes.size(); ++i)
    if (m_processes[i]->HasInput()) readSome = true;
  if (readSome) event.RequestMore();
  event.Skip();
}
