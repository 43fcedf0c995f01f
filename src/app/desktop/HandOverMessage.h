// The message a later launch sends to the running window over the private socket, and the
// reading of it. A message is the magic "VDHO", one command byte, the length of the path as four
// bytes (most significant first, at most kHandOverMaxPath) and the path's bytes as the launch got
// them (normally UTF-8). The window answers one byte: kHandOverTaken, or kHandOverBusy when a
// modal dialog is open there. Taken is a promise, not yet the deed: the launch then sends
// kHandOverConfirm and only then reports its file taken, and the window opens the file only once
// it has read that byte. A launch that gave up first (its deadline passed while the window was
// stopped or held up, or it was killed) never sends it, and its connection ends or the window's
// wait for it runs out: the window then drops the hand-over. So a file is opened exactly when its
// launch said that it went.
#pragma once

#include <chrono>
#include <string>

constexpr char kHandOverMagic[] = "VDHO";
// Open the path once confirmed (empty: only bring the window forward). A launch or window of
// the form without confirmation used 'O': each end refuses the other's, and neither opens.
constexpr char kHandOverOpen = 'H';
constexpr char kHandOverTaken = 'A';
constexpr char kHandOverBusy = 'B';
constexpr char kHandOverConfirm = 'C';
constexpr size_t kHandOverMaxPath = 4096;  // PATH_MAX on Linux
// How long a launch has to deliver its message: anything slower is dropped.
constexpr std::chrono::milliseconds kHandOverDeadline{1000};
// How long a launch waits for the window's answer, counted from before it connects: then it gives
// up and never confirms. The window waits as long for the confirmation, counted from when it took
// the connection, and then drops the hand-over: the window answers from its own thread, which may
// first be busy with other work for a while.
constexpr std::chrono::milliseconds kHandOverAnswerDeadline{4000};

using HandOverClock = std::chrono::steady_clock;

// The message for path; empty when the path is longer than kHandOverMaxPath.
std::string EncodeHandOver(const std::string& path);

struct HandOverRead {
  enum class State { Incomplete, Complete, Refused };
  State state = State::Incomplete;
  std::string path;    // when complete
  std::string reason;  // when refused: why the message was dropped (untranslated, for the log)
};

// What the bytes received so far on a connection make of a message: still incomplete, a whole
// message (bytes beyond it are ignored), or refused as soon as its header shows that it is no
// hand-over or announces too long a path. The reader needs to keep at most the header and the
// path it announces (kHandOverMaxMessage bytes).
HandOverRead ParseHandOver(const std::string& bytes);
// The most a message can take, header included.
constexpr size_t kHandOverMaxMessage = 9 + kHandOverMaxPath;

// Sends all of bytes on the non-blocking socket fd before deadline: false when it could not.
bool SendBefore(int fd, const std::string& bytes, HandOverClock::time_point deadline);
// Sends the one byte of an answer or of the confirmation on fd, within 200 ms.
bool SendHandOverByte(int fd, char byte);
// Waits until fd is readable (or wakeFd, then false) before deadline.
bool WaitReadable(int fd, HandOverClock::time_point deadline, int wakeFd);
// The window's last look for the confirmation on fd, once the launch's deadline has passed:
// true when the launch had sent it. A launch stopped past its deadline may still send it when it
// goes on, and would then report a file taken that is never opened: the reading side is shut
// first, so that a confirmation sent from then on fails at the launch, which then reports its
// file not taken.
bool ConfirmedBeforeShut(int fd);

// bytes with every byte outside printable ASCII, and the backslash, written as \xHH: a name that
// is not UTF-8 can be shown in the log as it was received.
std::string EscapedBytes(const std::string& bytes);
