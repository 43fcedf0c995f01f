// Four-character codes to codecs: the writer's own table, so that a code always selects the same
// codec whatever the library's tables say (mpg2 selects MPEG-1 video here).
#pragma once

extern "C" {
#include <libavcodec/codec_id.h>
}

struct VideoFourccTag {
  AVCodecID id;
  unsigned int tag;  // the first character in the lowest byte
};

// Ends with a pair of AV_CODEC_ID_NONE and 0.
extern const VideoFourccTag kVideoFourccTags[];

// The codec of the first pair with the code; AV_CODEC_ID_NONE when no pair has it.
AVCodecID CodecIdForFourcc(unsigned int fourcc);
