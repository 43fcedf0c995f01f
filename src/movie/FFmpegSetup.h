// Process-wide FFmpeg set-up shared by the video reader and writer, done once by whichever is
// constructed first: the library's own log is silenced, since the writer and reader report each
// failure in one line of their own.
#pragma once

void InitFFmpeg();
