// The single-instance server: the first instance listens on a private socket for the later
// launches that hand over the file they were started with (HandOverMessage.h). A thread of its
// own accepts them and reads them all side by side, each within a deadline, so that a launch that
// sends too much, too slowly or nonsense never holds up the window nor the launches beside it: it
// is dropped, the drop is logged, and the socket keeps serving. When too many connections wait
// for their message at once, the oldest gives way to the newest (a real launch sends its message
// as soon as it is connected). Only a well-formed path reaches the window's thread, from a
// thread that waits for the window's answer and then for the launch's confirmation: the file is
// opened only once the launch has confirmed (HandOverMessage.h). A launch that has not confirmed
// by the time it has given up itself is dropped, so that launches which answer and never confirm
// cannot hold the places of later ones.
#pragma once

#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>

#include "app/desktop/HandOverMessage.h"

// What the window does with a hand-over it took, run on the window's thread once the launch has
// confirmed it.
using HandOverTaking = std::function<void()>;

// The window's side of a hand-over (stConnection.cpp), on the window's thread: nothing while a
// modal dialog is shown (no file is opened behind an open dialog); otherwise the taking, which
// brings the main window forward and opens path, unless the path is not UTF-8 text, which is
// logged with its bytes escaped. A taking run while a modal dialog is shown waits until none is.
HandOverTaking TakeHandOver(const std::string& path);

class stServer {
 public:
  // Called on the window's thread with each path received: the taking, or nothing when it cannot
  // be taken now. It only decides (the launch waits for the answer) and leaves the work to the
  // taking, which runs once the launch has confirmed, and never when the launch gave up. When
  // the window gets to a path only after the launch was told that it is busy, it is not called.
  using Receiver = std::function<HandOverTaking(const std::string& path)>;

  // confirmWithin: how long after its connection was taken a launch may confirm the window's
  // answer (the launch's own deadline; shorter in tests).
  explicit stServer(Receiver receiver = TakeHandOver,
                    std::chrono::milliseconds confirmWithin = kHandOverAnswerDeadline);
  // Stops the thread and removes the socket it made.
  ~stServer();
  stServer(const stServer&) = delete;
  stServer& operator=(const stServer&) = delete;

  // Listens at socketPath, replacing what a crashed instance left there (not a folder). False
  // when the socket cannot be made.
  bool Create(const wxString& socketPath);

  struct Shared;

 private:
  struct Handler;
  struct Waiting;

  void Serve();
  // Takes the connections that wait to be accepted, a bounded number at a time; false when it
  // stopped for another reason than none being left (no file descriptor with no waiting
  // connection left to close, no memory), so that the socket is left alone for a moment.
  bool Accept(std::list<Waiting>* waiting);
  // Reads what arrived on a waiting connection; true when it is done with (handed on to an
  // answer or dropped, and then closed or given away).
  bool Read(Waiting* connection);
  // Has the window answer the path received on client, on a thread of its own (on this one when
  // no thread can start); busy at once when too many wait for the window already.
  void Start(int client, std::string path, HandOverClock::time_point confirmBy);
  void Answer(int client, const std::string& path, HandOverClock::time_point confirmBy);
  // Waits for the launch's confirmation of the window's answer on client until confirmBy (past
  // which the launch has given up), until its connection ends or until the server stops.
  bool Confirmed(int client, HandOverClock::time_point confirmBy);
  // Writes, on the window's thread, why a launch's message was dropped into the Log pane.
  void Drop(const std::string& reason);

  std::shared_ptr<Shared> m_shared;
  std::chrono::milliseconds m_confirmWithin;
  std::string m_path;
  int m_listen = -1;
  int m_wake[2] = {-1, -1};
  std::atomic<bool> m_stopping{false};
  std::thread m_thread;
  std::list<Handler> m_handlers;  // the accepting thread's alone
};
