/*
 * Sets the log level through call_once, so simultaneous first callers cannot race.
 */
#include "movie/FFmpegSetup.h"

#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

void InitFFmpeg() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}
